if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_dlgmain_threads SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_threads.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e)
endif()

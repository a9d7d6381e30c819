if(TARGET zev_app_ui)
  zev_add_test(test_dlgmain_setbuslock SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_setbuslock.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
endif()

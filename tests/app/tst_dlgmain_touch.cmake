if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_dlgmain_touch SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_touch.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e)
  set_target_properties(test_dlgmain_touch PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
endif()

if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_dlgmain_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_run.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e TIMEOUT 1200)
  set_target_properties(test_dlgmain_run PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
  # The whole-test plan and its helpers.
  target_include_directories(test_dlgmain_run PRIVATE ${PROJECT_SOURCE_DIR}/tests/acquisition)
endif()

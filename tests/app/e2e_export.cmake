if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_e2e_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_export.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e TIMEOUT 1200)
  set_target_properties(test_e2e_export PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
  # The whole-test plan and its helpers.
  target_include_directories(test_e2e_export PRIVATE ${PROJECT_SOURCE_DIR}/tests/acquisition)
endif()

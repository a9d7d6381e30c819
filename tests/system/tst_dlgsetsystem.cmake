zev_add_test(test_dlgsetsystem SOURCES tst_dlgsetsystem.cpp
  LIBS zev_system_ui zev_testsupport LABEL gui)
set_target_properties(test_dlgsetsystem PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/system)

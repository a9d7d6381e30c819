zev_add_test(test_dlgallow SOURCES tst_dlgallow.cpp LIBS zev_system_ui zev_testsupport LABEL gui)
set_target_properties(test_dlgallow PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/system)

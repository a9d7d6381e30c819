if(TARGET zev_app_ui)
  zev_add_test(test_dlgmain_tables SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_tables.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
  # The form's class, for the tests that look at the widgets by member.
  set_target_properties(test_dlgmain_tables PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
endif()

if(TARGET zev_app_ui)
  zev_add_test(test_dlgmain_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_files.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
  set_target_properties(test_dlgmain_files PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
endif()

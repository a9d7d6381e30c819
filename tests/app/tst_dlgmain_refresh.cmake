if(TARGET zev_app_ui)
  zev_add_test(test_dlgmain_refresh SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_refresh.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
  set_target_properties(test_dlgmain_refresh PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
endif()

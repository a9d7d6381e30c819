if(TARGET zev_app_ui AND TARGET zev_simplatform)
  zev_add_test(test_dlgmain_btupload SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_btupload.cpp
    LIBS zev_app_ui zev_simplatform zev_testsupport LABEL e2e TIMEOUT 600)
  set_target_properties(test_dlgmain_btupload PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
endif()

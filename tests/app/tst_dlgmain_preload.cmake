if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_dlgmain_preload SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_preload.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e TIMEOUT 300)
  set_target_properties(test_dlgmain_preload PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
endif()

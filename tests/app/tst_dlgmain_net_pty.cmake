if(TARGET zev_app_ui AND TARGET zev_simnet AND TARGET zev_simdevice)
  zev_add_test(test_dlgmain_net_pty SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_net_pty.cpp
    LIBS zev_app_ui zev_simnet zev_simdevice zev_ptypeer zev_testsupport LABEL e2e TIMEOUT 300)
  set_target_properties(test_dlgmain_net_pty PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
endif()

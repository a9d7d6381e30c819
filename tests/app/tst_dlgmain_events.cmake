if(TARGET zev_app_ui)
  zev_add_test(test_dlgmain_events SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_events.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
  set_target_properties(test_dlgmain_events PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
endif()
if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_dlgmain_slots_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_slots_run.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e)
endif()
if(TARGET zev_app_ui)
  zev_add_test(test_dlgmain_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_settings.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
endif()
if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_dlgmain_events_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_events_run.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e)
endif()

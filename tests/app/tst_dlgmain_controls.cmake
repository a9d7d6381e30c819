if(TARGET zev_app_ui)
  zev_add_test(test_dlgmain_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_controls.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
endif()
if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_dlgmain_controls_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_controls_run.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e)
endif()

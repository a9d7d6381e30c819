if(TARGET zev_calibration_core_ui AND TARGET zev_app_ui AND TARGET zev_simnet AND TARGET zev_simdevice)
  zev_add_test(test_calibration_pty SOURCES tst_calibration_pty.cpp tst_calibration_fixture.h
    LIBS zev_calibration_core_ui zev_app_ui zev_link_ui zev_simnet zev_simdevice zev_ptypeer zev_testsupport LABEL e2e
    TIMEOUT 120)
endif()

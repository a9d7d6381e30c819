if(TARGET zev_calibration_core_ui AND TARGET zev_app_ui)
  zev_add_test(test_dlgbd SOURCES tst_dlgbd.cpp tst_calibration_fixture.h
    LIBS zev_calibration_core_ui zev_app_ui zev_testsupport LABEL gui)
endif()

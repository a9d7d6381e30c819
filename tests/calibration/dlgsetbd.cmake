if(TARGET zev_calibration_core_ui AND TARGET zev_simdevice)
  zev_add_test(test_dlgsetbd SOURCES tst_dlgsetbd.cpp tst_calibration_fixture.h
    LIBS zev_calibration_core_ui zev_simdevice zev_testsupport LABEL gui)
endif()

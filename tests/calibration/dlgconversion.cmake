if(TARGET zev_calibration_core_ui)
  zev_add_test(test_dlgconversion SOURCES tst_dlgconversion.cpp tst_conversion_fixture.h
    LIBS zev_calibration_core_ui zev_testsupport LABEL gui)
  zev_add_test(test_dlgconversionyali SOURCES tst_dlgconversionyali.cpp tst_conversion_fixture.h
    LIBS zev_calibration_core_ui zev_testsupport LABEL gui)
endif()

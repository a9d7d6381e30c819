zev_add_test(test_getalgab SOURCES tst_getalgab.cpp LIBS zev_calibration_core LABEL unit)

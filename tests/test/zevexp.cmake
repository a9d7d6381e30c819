zev_add_test(test_zevexp SOURCES tst_zevexp.cpp LIBS zev_acquisition zev_upload zev_testsupport LABEL unit)

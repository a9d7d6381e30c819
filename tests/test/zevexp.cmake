zev_add_test(test_zevexp SOURCES tst_zevexp.cpp LIBS zev_test zev_testsupport LABEL unit)

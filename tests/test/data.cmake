zev_add_test(test_data SOURCES tst_data.cpp LIBS zev_test zev_testsupport LABEL unit)

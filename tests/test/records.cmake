zev_add_test(test_records SOURCES tst_records.cpp LIBS zev_test zev_testsupport LABEL unit)

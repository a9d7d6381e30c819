zev_add_test(test_inspection SOURCES tst_inspection.cpp LIBS zev_test zev_testsupport LABEL unit)

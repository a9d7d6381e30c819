zev_add_test(test_testfile SOURCES tst_testfile.cpp LIBS zev_test zev_testsupport LABEL unit)

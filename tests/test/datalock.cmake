zev_add_test(test_datalock SOURCES tst_datalock.cpp LIBS zev_test zev_testsupport LABEL unit)

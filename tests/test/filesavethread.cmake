zev_add_test(test_filesavethread SOURCES tst_filesavethread.cpp LIBS zev_test zev_testsupport LABEL unit)

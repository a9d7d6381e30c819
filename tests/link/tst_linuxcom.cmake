zev_add_test(test_linuxcom SOURCES tst_linuxcom.cpp LIBS zev_link zev_ptypeer zev_testsupport LABEL serial)

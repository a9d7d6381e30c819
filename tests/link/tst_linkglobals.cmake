zev_add_test(test_linkglobals SOURCES tst_linkglobals.cpp LIBS zev_link zev_ptypeer zev_testsupport LABEL unit)

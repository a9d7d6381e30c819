zev_add_test(test_addressbook SOURCES tst_addressbook.cpp LIBS zev_test zev_testsupport LABEL unit)

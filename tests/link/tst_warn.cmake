zev_add_test(test_warn SOURCES tst_warn.cpp LIBS zev_link zev_testsupport LABEL unit)

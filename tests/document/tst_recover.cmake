zev_add_test(test_recover SOURCES tst_recover.cpp LIBS zev_document zev_test zev_testsupport LABEL unit)

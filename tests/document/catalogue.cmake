zev_add_test(test_catalogue SOURCES tst_catalogue.cpp LIBS zev_document zev_test zev_testsupport LABEL unit)

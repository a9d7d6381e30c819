zev_add_test(test_seams SOURCES tst_seams.cpp LIBS zev_document zev_testsupport LABEL unit)

zev_add_test(test_doc SOURCES tst_doc.cpp LIBS zev_document zev_test zev_testsupport LABEL unit)

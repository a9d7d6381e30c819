zev_add_test(test_debuglog SOURCES tst_debuglog.cpp LIBS zev_document zev_test zev_testsupport LABEL unit)

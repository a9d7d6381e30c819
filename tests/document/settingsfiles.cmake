zev_add_test(test_settingsfiles SOURCES tst_settingsfiles.cpp LIBS zev_document zev_testsupport LABEL unit)

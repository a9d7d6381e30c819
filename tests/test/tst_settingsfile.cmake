zev_add_test(test_settingsfile SOURCES tst_settingsfile.cpp LIBS zev_test zev_testsupport LABEL unit)

zev_add_test(test_rebuild SOURCES tst_rebuild.cpp LIBS zev_test zev_testsupport LABEL unit)

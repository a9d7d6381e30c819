zev_add_test(test_sensorfiles SOURCES tst_sensorfiles.cpp LIBS zev_document zev_test zev_testsupport LABEL unit)

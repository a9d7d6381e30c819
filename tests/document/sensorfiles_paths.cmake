zev_add_test(test_sensorfiles_paths SOURCES tst_sensorfiles_paths.cpp LIBS zev_document zev_test zev_testsupport
             LABEL unit)

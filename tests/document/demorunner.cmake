zev_add_test(test_demorunner SOURCES tst_demorunner.cpp LIBS zev_document zev_testsupport LABEL unit)

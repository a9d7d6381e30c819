zev_add_test(test_virtualclock SOURCES tst_virtualclock.cpp LIBS zev_document zev_testsupport LABEL unit TIMEOUT 60)

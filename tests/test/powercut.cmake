zev_add_test(test_powercut SOURCES tst_powercut.cpp LIBS zev_test zev_testsupport LABEL unit)

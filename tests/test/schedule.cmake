zev_add_test(test_schedule SOURCES tst_schedule.cpp LIBS zev_test zev_testsupport LABEL unit)

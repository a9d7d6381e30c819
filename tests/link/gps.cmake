zev_add_test(test_gps SOURCES tst_gps.cpp LIBS zev_link zev_testsupport zev_ptypeer LABEL serial TIMEOUT 240)

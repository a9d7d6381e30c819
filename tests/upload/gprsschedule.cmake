zev_add_test(test_gprsschedule SOURCES tst_gprsschedule.cpp LIBS zev_upload LABEL unit)

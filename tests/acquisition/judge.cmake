zev_add_test(test_judge SOURCES tst_judge.cpp LIBS zev_acquisition LABEL unit)

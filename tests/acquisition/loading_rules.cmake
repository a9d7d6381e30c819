zev_add_test(test_loading_rules SOURCES tst_loading_rules.cpp LIBS zev_acquisition LABEL unit)

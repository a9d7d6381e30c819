zev_add_test(test_hardware SOURCES tst_hardware.cpp LIBS zev_link LABEL unit)

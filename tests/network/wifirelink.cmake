zev_add_test(test_wifirelink SOURCES tst_wifirelink.cpp LIBS zev_network zev_testsupport LABEL unit)

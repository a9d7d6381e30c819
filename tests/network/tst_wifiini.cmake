zev_add_test(test_wifiini SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wifiini.cpp LIBS zev_network zev_testsupport LABEL unit)

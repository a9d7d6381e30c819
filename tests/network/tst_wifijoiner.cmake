zev_add_test(test_wifijoiner SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wifijoiner.cpp ${CMAKE_CURRENT_LIST_DIR}/ScanEvents.h
  LIBS zev_network zev_testsupport LABEL unit)

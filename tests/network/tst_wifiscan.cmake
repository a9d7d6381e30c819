zev_add_test(test_wifiscan SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wifiscan.cpp ${CMAKE_CURRENT_LIST_DIR}/ScanEvents.h
  LIBS zev_network LABEL unit)

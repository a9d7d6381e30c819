zev_add_test(test_wifidialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wifidialogs.cpp ${CMAKE_CURRENT_LIST_DIR}/ScanEvents.h
  LIBS zev_network_ui zev_input zev_testsupport zev_resources LABEL gui)

zev_add_test(test_bluetooth SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bluetooth.cpp
  LIBS zev_network_ui zev_input zev_link zev_ptypeer zev_testsupport LABEL serial)

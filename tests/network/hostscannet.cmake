# The net under every test program against the machine's Wi-Fi driver. The
# program links the network library only through zev_network_ui, so that the
# net is seen to reach a program that links it indirectly.
zev_add_test(test_hostscannet SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hostscannet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanEvents.h LIBS zev_network_ui LABEL unit)

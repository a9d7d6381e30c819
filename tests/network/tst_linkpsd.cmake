zev_add_test(test_linkpsd SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_linkpsd.cpp LIBS zev_network_ui zev_input LABEL gui)

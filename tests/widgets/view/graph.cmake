zev_add_test(test_graph SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_graph.cpp LIBS zev_view zev_testsupport LABEL gui)

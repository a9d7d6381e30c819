zev_add_test(test_freezetable SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_freezetable.cpp LIBS zev_view zev_testsupport LABEL gui)

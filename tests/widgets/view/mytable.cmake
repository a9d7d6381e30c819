zev_add_test(test_mytable SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mytable.cpp LIBS zev_view zev_testsupport LABEL gui)

zev_add_test(test_mylabel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mylabel.cpp LIBS zev_view zev_testsupport LABEL gui)

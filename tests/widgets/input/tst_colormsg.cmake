zev_add_test(test_colormsg SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_colormsg.cpp LIBS zev_input zev_testsupport LABEL gui)

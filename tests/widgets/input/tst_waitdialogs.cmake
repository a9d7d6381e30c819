zev_add_test(test_waitdialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_waitdialogs.cpp LIBS zev_input zev_testsupport LABEL gui)

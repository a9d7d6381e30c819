zev_add_test(test_keychar SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keychar.cpp LIBS zev_input zev_testsupport LABEL gui)

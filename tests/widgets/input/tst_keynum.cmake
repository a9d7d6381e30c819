zev_add_test(test_keynum SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keynum.cpp LIBS zev_input zev_testsupport LABEL gui)

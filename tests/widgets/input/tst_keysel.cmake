zev_add_test(test_keysel SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keysel.cpp LIBS zev_input zev_testsupport LABEL gui)

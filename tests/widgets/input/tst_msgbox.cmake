zev_add_test(test_msgbox SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_msgbox.cpp LIBS zev_input zev_testsupport LABEL gui)

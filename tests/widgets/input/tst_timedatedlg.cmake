zev_add_test(test_timedatedlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_timedatedlg.cpp LIBS zev_input zev_testsupport LABEL gui)

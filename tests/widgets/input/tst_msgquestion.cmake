zev_add_test(test_msgquestion SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_msgquestion.cpp LIBS zev_input zev_testsupport LABEL gui)

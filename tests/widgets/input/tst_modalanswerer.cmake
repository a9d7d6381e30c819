zev_add_test(test_modalanswerer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_modalanswerer.cpp LIBS zev_input zev_testsupport LABEL gui)

zev_add_test(test_loadplan SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_loadplan.cpp LIBS zev_setup zev_testsupport LABEL unit)

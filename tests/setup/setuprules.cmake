zev_add_test(test_setuprules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_setuprules.cpp LIBS zev_setup zev_testsupport LABEL unit)

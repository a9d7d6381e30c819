zev_add_test(test_graphgeometry SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_graphgeometry.cpp LIBS zev_view zev_testsupport LABEL unit)

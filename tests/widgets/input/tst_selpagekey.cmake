zev_add_test(test_selpagekey SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_selpagekey.cpp LIBS zev_input zev_testsupport LABEL gui)

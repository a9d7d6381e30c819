zev_add_test(test_screenfit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_screenfit.cpp LIBS zev_input zev_testsupport LABEL gui)

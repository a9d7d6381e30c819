zev_add_test(test_input_screenshots SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_screenshots.cpp LIBS zev_input zev_testsupport LABEL gui)

zev_add_test(test_modality SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_modality.cpp LIBS zev_input zev_testsupport LABEL gui)

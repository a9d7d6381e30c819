zev_add_test(test_dlgsetbasic SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgsetbasic.cpp LIBS zev_setup_ui zev_testsupport LABEL gui)

zev_add_test(test_dlgsetdisplay SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgsetdisplay.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupTestSupport.h
             LIBS zev_setup_ui zev_testsupport LABEL gui)

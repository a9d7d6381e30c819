zev_add_test(test_dlgsetdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgsetdata.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupTestSupport.h
             LIBS zev_setup_ui zev_testsupport LABEL gui TIMEOUT 120)

zev_add_test(test_dlgbeep SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgbeep.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupTestSupport.h
             LIBS zev_setup_ui zev_testsupport LABEL gui)

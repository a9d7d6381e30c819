zev_add_test(test_setupbuslock SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_setupbuslock.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupTestSupport.h
             LIBS zev_setup_ui zev_testsupport LABEL gui)

zev_add_test(test_setupwizard SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_setupwizard.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupTestSupport.h
             LIBS zev_setup_ui zev_testsupport LABEL e2e TIMEOUT 120)

zev_add_test(test_fileexport SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fileexport.cpp ${CMAKE_CURRENT_LIST_DIR}/FilesFixture.h
             LIBS zev_files_ui zev_testsupport LABEL gui)

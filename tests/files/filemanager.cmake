zev_add_test(test_filemanager SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_filemanager.cpp ${CMAKE_CURRENT_LIST_DIR}/FilesFixture.h
             LIBS zev_files_ui zev_testsupport LABEL gui)

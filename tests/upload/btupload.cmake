zev_add_test(test_btupload SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_btupload.cpp
  LIBS zev_upload zev_testsupport LABEL unit)

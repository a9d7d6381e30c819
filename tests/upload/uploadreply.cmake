zev_add_test(test_uploadreply SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_uploadreply.cpp
  LIBS zev_upload zev_testsupport LABEL unit)

zev_add_test(test_passwordsetting SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_passwordsetting.cpp
  LIBS zev_test zev_testsupport LABEL unit)

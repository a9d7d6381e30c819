zev_add_test(test_programupdate SOURCES tst_programupdate.cpp
  LIBS zev_system_ui zev_testsupport OpenSSL::Crypto LABEL unit)

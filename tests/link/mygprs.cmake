zev_add_test(test_mygprs SOURCES tst_mygprs.cpp tst_mysock_server.h
  LIBS zev_link zev_testsupport zev_ptypeer LABEL serial)

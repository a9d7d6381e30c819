zev_add_test(test_mysock SOURCES tst_mysock.cpp tst_mysock_server.h LIBS zev_link LABEL unit)

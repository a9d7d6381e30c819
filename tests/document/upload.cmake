zev_add_test(test_upload SOURCES tst_upload.cpp ../link/tst_mysock_server.h
  ../network/FakeWifiReLink.h LIBS zev_document zev_upload zev_testsupport LABEL unit TIMEOUT 180)

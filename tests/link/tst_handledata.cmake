zev_add_test(test_handledata SOURCES tst_handledata.cpp tst_bus_fixture.h
  LIBS zev_acquisition zev_simdevice zev_testsupport LABEL unit)

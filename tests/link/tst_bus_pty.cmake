zev_add_test(test_bus_pty SOURCES tst_bus_pty.cpp tst_bus_fixture.h
  LIBS zev_link zev_simdevice zev_testsupport LABEL serial TIMEOUT 180)

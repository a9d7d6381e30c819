zev_add_test(test_bus SOURCES tst_bus.cpp tst_bus_fixture.h LIBS zev_link zev_simdevice zev_testsupport LABEL unit)

zev_add_test(test_sensorrules SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sensorrules.cpp LIBS zev_sensors zev_testsupport LABEL unit)

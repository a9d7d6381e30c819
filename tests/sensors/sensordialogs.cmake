zev_add_test(test_sensordialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sensordialogs.cpp
             LIBS zev_sensors_ui zev_testsupport LABEL gui TIMEOUT 120)

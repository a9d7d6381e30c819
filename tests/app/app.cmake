zev_add_test(test_app_start SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_appstart.cpp
  LIBS zev_app_ui zev_resources zev_testsupport LABEL unit)
zev_add_test(test_startscreen SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startscreen.cpp ${CMAKE_CURRENT_LIST_DIR}/StartFixture.h
  LIBS zev_app_ui zev_resources zev_testsupport LABEL gui)

zev_add_test(test_text_fits SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_text_fits.cpp ${CMAKE_CURRENT_LIST_DIR}/TextFits.h
  LIBS zev_app_ui zev_resources zev_testsupport LABEL gui TIMEOUT 600)

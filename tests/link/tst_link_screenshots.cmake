if(TARGET zev_link_ui)
  zev_add_test(test_link_screenshots SOURCES tst_link_screenshots.cpp LIBS zev_link_ui zev_testsupport LABEL gui)
endif()

if(TARGET zev_assistant_ui)
  zev_add_test(test_assistant_menu SOURCES tst_assistant_menu.cpp
    LIBS zev_assistant_ui zev_testsupport LABEL gui)
endif()

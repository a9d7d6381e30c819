if(TARGET zev_assistant_ui AND TARGET zev_simplatform)
  zev_add_test(test_btupload_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_btupload_dialogs.cpp
    LIBS zev_assistant_ui zev_simplatform zev_testsupport LABEL gui TIMEOUT 300)
endif()

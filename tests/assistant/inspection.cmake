if(TARGET zev_assistant_ui AND TARGET zev_simplatform)
  zev_add_test(test_inspection_dlg SOURCES tst_inspection_dlg.cpp
    LIBS zev_assistant_ui zev_simplatform zev_testsupport LABEL e2e TIMEOUT 180)
endif()

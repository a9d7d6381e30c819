zev_add_test(test_assistant_ctrl SOURCES tst_assistant_ctrl.cpp AssistantBytes.h FakeAssistantLink.h
  LIBS zev_assistant zev_testsupport LABEL unit)

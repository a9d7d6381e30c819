zev_add_test(test_assistant_frames SOURCES tst_assistant_frames.cpp AssistantBytes.h
  LIBS zev_assistant zev_testsupport LABEL unit)

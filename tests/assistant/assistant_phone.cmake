if(TARGET zev_simphone)
  zev_add_test(test_assistant_phone SOURCES tst_assistant_phone.cpp
    LIBS zev_assistant zev_simphone zev_testsupport LABEL e2e TIMEOUT 180)
endif()

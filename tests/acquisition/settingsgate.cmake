if(TARGET zev_acqharness)
  zev_add_test(test_settingsgate SOURCES tst_settingsgate.cpp LIBS zev_acqharness LABEL e2e TIMEOUT 120)
endif()

if(TARGET zev_acqharness)
  zev_add_test(test_querythread SOURCES tst_querythread.cpp LIBS zev_acqharness LABEL e2e TIMEOUT 120)
endif()

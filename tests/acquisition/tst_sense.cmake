if(TARGET zev_acqharness)
  zev_add_test(test_sense SOURCES tst_sense.cpp LIBS zev_acqharness LABEL e2e TIMEOUT 300)
endif()

if(TARGET zev_acqharness)
  zev_add_test(test_yuya SOURCES tst_yuya.cpp LIBS zev_acqharness LABEL e2e TIMEOUT 300)
endif()

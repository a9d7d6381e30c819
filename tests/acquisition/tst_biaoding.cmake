if(TARGET zev_acqharness)
  zev_add_test(test_biaoding SOURCES tst_biaoding.cpp LIBS zev_acqharness LABEL e2e TIMEOUT 300)
endif()

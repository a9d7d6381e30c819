if(TARGET zev_acqharness)
  zev_add_test(test_loading SOURCES tst_loading.cpp LIBS zev_acqharness LABEL e2e TIMEOUT 300)
endif()

if(TARGET zev_acqharness)
  zev_add_test(test_unloading SOURCES tst_unloading.cpp LIBS zev_acqharness LABEL e2e TIMEOUT 300)
endif()

if(TARGET zev_acqharness)
  zev_add_test(test_cyclic SOURCES tst_cyclic.cpp LIBS zev_acqharness LABEL e2e TIMEOUT 600)
endif()

if(TARGET zev_acqharness)
  zev_add_test(test_wholetest_interrupted SOURCES tst_wholetest_interrupted.cpp tst_wholetest_fixture.h
               tst_wholetest_checks.h LIBS zev_acqharness LABEL e2e TIMEOUT 900)
endif()

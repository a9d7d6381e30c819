if(TARGET zev_simnet)
  zev_add_test(test_setid SOURCES tst_setid.cpp tst_setid_clock.h
    LIBS zev_link zev_simnet zev_ptypeer zev_testsupport LABEL serial)
endif()

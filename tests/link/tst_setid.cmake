if(TARGET zev_simnet)
  zev_add_test(test_setid SOURCES tst_setid.cpp
    LIBS zev_link zev_simnet zev_ptypeer zev_testsupport LABEL serial)
endif()

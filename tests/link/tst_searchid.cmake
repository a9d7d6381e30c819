if(TARGET zev_simnet AND TARGET zev_simdevice)
  zev_add_test(test_searchid SOURCES tst_searchid.cpp
    LIBS zev_link zev_simnet zev_simdevice zev_ptypeer zev_testsupport LABEL serial)
endif()

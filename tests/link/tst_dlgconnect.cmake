if(TARGET zev_simnet AND TARGET zev_simdevice AND TARGET zev_link_ui)
  zev_add_test(test_dlgconnect SOURCES tst_dlgconnect.cpp tst_dlgnet_fixture.h
    LIBS zev_link_ui zev_simnet zev_simdevice zev_ptypeer zev_testsupport LABEL serial)
endif()

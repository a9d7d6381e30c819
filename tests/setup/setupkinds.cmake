if(TARGET zev_acqharness)
  zev_add_test(test_setupkinds SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_setupkinds.cpp ${CMAKE_CURRENT_LIST_DIR}/SetupTestSupport.h
               LIBS zev_setup_ui zev_acqharness LABEL e2e TIMEOUT 300)
endif()

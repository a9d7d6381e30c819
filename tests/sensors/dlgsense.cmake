if(TARGET zev_acqharness)
  zev_add_test(test_dlgsense SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgsense.cpp
               LIBS zev_sensors_ui zev_acqharness LABEL e2e TIMEOUT 300)
endif()

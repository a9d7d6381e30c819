if(TARGET zev_simplatform)
  zev_add_test(test_gprsthread SOURCES tst_gprsthread.cpp UploadRig.h
               LIBS zev_upload zev_simplatform zev_testsupport LABEL e2e TIMEOUT 600)
endif()

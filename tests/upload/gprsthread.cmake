if(TARGET zev_simplatform)
  zev_add_test(test_gprsthread SOURCES tst_gprsthread.cpp UploadRig.h
               LIBS zev_upload zev_simplatform zev_testsupport LABEL e2e TIMEOUT 600)
endif()
if(TARGET zev_simplatform AND TARGET zev_ptypeer)
  zev_add_test(test_gprsresume SOURCES tst_gprsresume.cpp UploadRig.h
               LIBS zev_upload zev_simplatform zev_ptypeer zev_testsupport LABEL e2e TIMEOUT 600)
endif()
if(TARGET zev_simplatform AND TARGET zev_acqharness)
  zev_add_test(test_gprswholetest SOURCES tst_gprswholetest.cpp
               LIBS zev_acqharness zev_upload zev_simplatform LABEL e2e TIMEOUT 900)
endif()

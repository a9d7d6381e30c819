if(TARGET zev_simplatform AND TARGET zev_ptypeer)
  zev_add_test(test_terminalupload SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_terminalupload.cpp
               ${CMAKE_CURRENT_LIST_DIR}/UploadRig.h
               LIBS zev_upload zev_simplatform zev_ptypeer zev_testsupport LABEL e2e TIMEOUT 600)
endif()

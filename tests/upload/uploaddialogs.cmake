if(TARGET zev_upload_ui)
  zev_add_test(test_uploaddialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_uploaddialogs.cpp
               LIBS zev_upload_ui zev_testsupport LABEL gui)
endif()

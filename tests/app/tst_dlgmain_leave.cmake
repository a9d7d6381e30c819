if(TARGET zev_app_ui)
  zev_add_test(test_dlgmain_lock SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_lock.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
  zev_add_test(test_dlgshowstates SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgshowstates.cpp
    LIBS zev_app_ui zev_testsupport LABEL gui)
endif()
if(TARGET zev_app_ui AND TARGET zev_acqharness)
  zev_add_test(test_dlgmain_leave_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dlgmain_leave_run.cpp
    LIBS zev_app_ui zev_acqharness LABEL e2e)
endif()

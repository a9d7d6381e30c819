if(TARGET zev_simnet AND TARGET zev_simdevice)
  zev_add_test(test_setsystem_service SOURCES tst_setsystem_service.cpp
    LIBS zev_system_ui zev_simnet zev_simdevice zev_ptypeer zev_testsupport LABEL serial)
  set_target_properties(test_setsystem_service PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/system)
  target_include_directories(test_setsystem_service PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
endif()

# The end-to-end runs through the program's screens (tests/app/E2eRoad.h).
# Each runs the program's screens from the start screen on the virtual clock.
if(TARGET zev_app_ui AND TARGET zev_acqharness AND TARGET zev_simplatform)
  foreach(_e2e compressive cyclic_uplift threeslots recovery)
    zev_add_test(test_e2e_${_e2e} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_e2e_${_e2e}.cpp
      ${CMAKE_CURRENT_LIST_DIR}/E2eRoad.h
      LIBS zev_app_ui zev_resources zev_acqharness zev_upload zev_simplatform LABEL e2e TIMEOUT 300)
    set_target_properties(test_e2e_${_e2e} PROPERTIES AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/app)
    target_include_directories(test_e2e_${_e2e} PRIVATE ${PROJECT_SOURCE_DIR}/tests/acquisition)
  endforeach()
endif()

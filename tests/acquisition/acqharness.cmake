# The end-to-end harness of the acquisition loop (tests/support/AcqHarness.h):
# tests that drive a QueryThread against the simulated field link
# zev_acqharness. Defined here, beside the tests that use it first, because it
# needs the simulated devices and every core layer; other test folders link
# it by name.
if(TARGET zev_simdevice AND NOT TARGET zev_acqharness)
  add_library(zev_acqharness STATIC
    ${PROJECT_SOURCE_DIR}/tests/support/AcqHarness.h
    ${PROJECT_SOURCE_DIR}/tests/support/AcqHarness.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/ScriptedMainWindow.h
    ${PROJECT_SOURCE_DIR}/tests/support/ScriptedMainWindow.cpp)
  target_include_directories(zev_acqharness PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(zev_acqharness PUBLIC
    zev_testsupport zev_simdevice zev_acquisition zev_test zev_link zev_document Qt5::Core Qt5::Test)
endif()

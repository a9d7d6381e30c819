# The loading stage against the simulated device program on a pty, in real
# time on a faster clock.
if(TARGET zev-simdevice)
  zev_add_test(test_loading_pty SOURCES tst_loading_pty.cpp
    LIBS zev_acquisition zev_test zev_link zev_document zev_testsupport LABEL serial TIMEOUT 300)
  target_compile_definitions(test_loading_pty PRIVATE ZEV_SIMDEVICE_PATH="$<TARGET_FILE:zev-simdevice>")
  add_dependencies(test_loading_pty zev-simdevice)
endif()

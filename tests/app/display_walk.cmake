# The program itself under Xvfb, worked with real pointer events from outside
# (xdotool); skipped (77) only where Xvfb or xdotool is missing. Once on the
# instrument's 800x600 screen and once on the smallest supported one, each its
# own test so that the two run side by side.
find_program(ZEV_PYTHON3 python3)
if(ZEV_PYTHON3 AND TARGET ZEV)
  foreach(size 800x600 800x480)
    if(size STREQUAL "800x600")
      set(name test_display_walk)
      set(artefacts display_walk)
    else()
      set(name test_display_walk_${size})
      set(artefacts display_walk_${size})
    endif()
    add_test(NAME ${name}
      COMMAND ${ZEV_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/display_walk.py ${PROJECT_BINARY_DIR}
              ${PROJECT_BINARY_DIR}/test-artifacts/${artefacts})
    set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT 900 SKIP_RETURN_CODE 77
      RUN_SERIAL FALSE ENVIRONMENT ZEV_WALK_SCREEN=${size})
    zev_host_command_net(${name})
  endforeach()
endif()

# The program itself under Xvfb, worked with real pointer events from outside
# (xdotool); skipped (77) only where Xvfb or xdotool is missing.
find_program(ZEV_PYTHON3 python3)
if(ZEV_PYTHON3 AND TARGET ZEV)
  add_test(NAME test_display_walk
    COMMAND ${ZEV_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/display_walk.py ${PROJECT_BINARY_DIR}
            ${PROJECT_BINARY_DIR}/test-artifacts/display_walk)
  set_tests_properties(test_display_walk PROPERTIES LABELS e2e TIMEOUT 900 SKIP_RETURN_CODE 77
    RUN_SERIAL FALSE)
endif()

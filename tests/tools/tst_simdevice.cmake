zev_add_test(test_simdevice SOURCES tst_simdevice.cpp ${PROJECT_SOURCE_DIR}/tests/link/GoldenFrames.h
  LIBS zev_simdevice zev_link LABEL serial)
target_include_directories(test_simdevice PRIVATE ${PROJECT_SOURCE_DIR}/tests/link)
target_compile_definitions(test_simdevice PRIVATE ZEV_SIMDEVICE_PATH="$<TARGET_FILE:zev-simdevice>")
add_dependencies(test_simdevice zev-simdevice)

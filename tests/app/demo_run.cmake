# The README's demo command without a display: the scripted walk on the
# simulated hardware, its pictures and its test file.
zev_add_test(test_demo_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_demorun.cpp
  LIBS zev_test zev_document zev_testsupport LABEL e2e TIMEOUT 240)
add_dependencies(test_demo_run ZEV zev-demoseed zev-simdevice)
target_compile_definitions(test_demo_run PRIVATE
  ZEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZEV_BUILD_DIR="${PROJECT_BINARY_DIR}")

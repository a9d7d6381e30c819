zev_add_test(test_seams SOURCES tst_seams.cpp LIBS zev_document zev_testsupport LABEL unit)
# The process runner's test starts a harmless program of the build, never a tool of the machine.
add_dependencies(test_seams zev-argecho)
target_compile_definitions(test_seams PRIVATE ZEV_ARGECHO="$<TARGET_FILE:zev-argecho>"
  ZEV_BUILD_DIR="${PROJECT_BINARY_DIR}")

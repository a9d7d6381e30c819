# The net under every test against the machine's tools, checked from a child
# run of the test program so that the reports it must make stay off the test's
# own output.
zev_add_test(test_hostcommandnet SOURCES tst_hostcommandnet.cpp LIBS zev_document zev_testsupport LABEL unit)
string(REPLACE ";" "|" _zev_hostnet_tools "${ZEV_HOSTNET_TOOLS}")
target_compile_definitions(test_hostcommandnet PRIVATE ZEV_BUILD_DIR="${PROJECT_BINARY_DIR}"
  ZEV_HOSTNET_BIN="${ZEV_HOSTNET_BIN}" ZEV_HOSTNET_TOOLS="${_zev_hostnet_tools}")

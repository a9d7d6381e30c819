# zev_tsan_qt_sync(<target>)
#
# In a ThreadSanitizer build (scripts/sanitize.sh) an executable that a test
# runs gets the shim that makes Qt's locks visible to TSan: the test programs,
# the instrument's program and the simulated peers the tests start.
function(zev_tsan_qt_sync target)
  if(ZEV_TSAN_QT_SYNC)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/scripts/sanitize/TsanQtSync.cpp)
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  endif()
endfunction()

# The machine's tools the instrument's program runs (see every caller of
# CCommandRunner), the ones it might and their close kin: each has a stand-in
# in ZEV_HOSTNET_BIN that refuses to run and fails the test that started it
# (tests/support/hostnet/refuse.sh.in).
set(ZEV_HOSTNET_BIN ${CMAKE_BINARY_DIR}/tests/hostnet/bin)
set(ZEV_HOSTNET_TOOLS
  ifconfig iwconfig iwlist iwpriv iwgetid udhcpc dhclient wpa_supplicant route
  insmod rmmod modprobe mknod
  mount umount mountpoint
  date hwclock ps sync cp
  reboot halt poweroff shutdown)

# zev_host_command_net(<tests...>)
#
# No test starts a tool of the machine: its search path begins with the
# stand-ins of ZEV_HOSTNET_BIN, it knows its own name (ZEV_TEST_NAME, for the
# stand-ins' and the process runner's reports), and a report in its output
# fails it. Every add_test of the tree goes through here; zev_add_test does it
# itself.
function(zev_host_command_net)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "ZEV_TEST_NAME=${test}")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${ZEV_HOSTNET_BIN}")
    set_property(TEST ${test} APPEND PROPERTY FAIL_REGULAR_EXPRESSION "ZEV-HOST-COMMAND-REFUSED")
  endforeach()
endfunction()

# zev_host_scan_net(<test>)
#
# A test program that links the network library, itself or through any
# library it links, gets the net against the machine's Wi-Fi driver as well
# (tests/support/HostScanNet.cpp): the scan would otherwise go to the kernel
# on the instrument's interface. zev_add_test defers the call to the end of
# the configuration, when every library a test may link exists.
function(zev_host_scan_net test)
  get_target_property(queue ${test} LINK_LIBRARIES)
  set(seen)
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" item "${item}")
    if(item STREQUAL "zev_network")
      target_link_libraries(${test} PRIVATE zev_hostnet_scan)
      return()
    endif()
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
endfunction()

# zev_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABEL unit|serial|gui|e2e] [TIMEOUT <s>])
#
# One QtTest executable registered with CTest. Every test runs on the offscreen
# platform with its own timeout, so a hung serial peer or a dialog waiting for a
# person fails the test instead of the whole run. Every test program has the
# net against the machine's tools (tests/support/HostCommandNet.cpp) linked in,
# and one that links the network library the net against its Wi-Fi driver.
function(zev_add_test name)
  cmake_parse_arguments(ZT "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ZT_LABEL)
    set(ZT_LABEL unit)
  endif()
  if(NOT ZT_TIMEOUT)
    set(ZT_TIMEOUT 120)
  endif()
  add_executable(${name} ${ZT_SOURCES})
  target_compile_options(${name} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/PointPerPixel.h")
  target_link_libraries(${name} PRIVATE Qt5::Test ${ZT_LIBS} zev_hostnet)
  zev_tsan_qt_sync(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND ${name})
  # QtTest's own watchdog (300 s a function) gets the test's limit, so that a
  # long run on a loaded machine is bounded by the limit it was given, not by
  # a smaller one hidden in the library.
  math(EXPR zt_timeout_ms "${ZT_TIMEOUT} * 1000")
  set_tests_properties(${name} PROPERTIES
    LABELS ${ZT_LABEL}
    TIMEOUT ${ZT_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEV_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts;QTEST_FUNCTION_TIMEOUT=${zt_timeout_ms}")
  zev_host_command_net(${name})
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL zev_host_scan_net ${name})")
endfunction()

# zev_core_library(<name> SOURCES <files...> [DEPS <targets...>])
#
# A library of the instrument's core (document, test model, link, acquisition,
# packet builders, file formats). It links Qt Core, Gui (fonts, colours) and
# Network only: the Widgets headers are not on its include path, so a screen
# include in core code fails to compile. DEPS are the libraries of the lower
# layers it uses; the layers run one way (cmake/layers.txt), so nothing here
# links back up.
function(zev_core_library name)
  cmake_parse_arguments(ZL "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ZL_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt5::Core Qt5::Gui Qt5::Network Threads::Threads ${ZL_DEPS})
endfunction()

# zev_folder_library(<name> CORE|WIDGETS [DEPS <targets...>] [UI_DEPS <targets...>])
#
# The library of one layout folder, built from every source, header and form in
# it. Nothing is created while the folder is still empty. DEPS are the lower
# libraries the folder's core uses; UI_DEPS what the folder's screen library
# (see below) uses besides the folder's core library and its DEPS (the widget
# toolkit zev_input, zev_view, and the core or screen libraries of other
# folders). A WIDGETS folder names everything in DEPS.
function(zev_folder_library name kind)
  cmake_parse_arguments(ZF "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/#|~$")
  if(NOT sources)
    return()
  endif()
  if(kind STREQUAL "CORE")
    # A core folder may also hold screens (the network dialogs beside the
    # field-network threads, say). A screen is a file with a form of the same
    # name beside it or with "Dlg" in its name; screens build as <name>_ui on
    # top of the core library, so the core itself never sees a widget header.
    set(core_sources)
    set(ui_sources)
    foreach(src IN LISTS sources)
      get_filename_component(base ${src} NAME_WE)
      get_filename_component(dir ${src} DIRECTORY)
      if(src MATCHES "\\.ui$" OR EXISTS ${dir}/${base}.ui OR base MATCHES "Dlg")
        list(APPEND ui_sources ${src})
      else()
        list(APPEND core_sources ${src})
      endif()
    endforeach()
    if(core_sources)
      zev_core_library(${name} SOURCES ${core_sources} DEPS ${ZF_DEPS})
    endif()
    if(ui_sources)
      zev_widget_library(${name}_ui SOURCES ${ui_sources} DEPS ${ZF_DEPS} ${ZF_UI_DEPS})
      if(core_sources)
        target_link_libraries(${name}_ui PUBLIC ${name})
      endif()
    endif()
  else()
    zev_widget_library(${name} SOURCES ${sources} DEPS ${ZF_DEPS})
  endif()
endfunction()

# zev_include_test_fragments(): a test folder registers every "*.cmake" fragment
# beside it, so that tests of different classes never edit the same file.
macro(zev_include_test_fragments)
  file(GLOB _zev_fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_zev_fragment IN LISTS _zev_fragments)
    include(${_zev_fragment})
  endforeach()
endmacro()

# zev_widget_library(<name> SOURCES <files...> [DEPS <targets...>])
function(zev_widget_library name)
  cmake_parse_arguments(ZL "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ZL_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Threads::Threads ${ZL_DEPS})
endfunction()

# zev_add_program(<name> [DEPS <targets...>])
#
# The instrument's program: one executable built from every source, header,
# form and resource file of the calling folder (app/), on top of the libraries
# it names in DEPS (the screen libraries and whatever core it calls directly).
function(zev_add_program name)
  cmake_parse_arguments(ZP "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/#|~$")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Threads::Threads ${ZP_DEPS})
endfunction()

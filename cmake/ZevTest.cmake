# zev_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABEL unit|serial|gui|e2e] [TIMEOUT <s>])
#
# One QtTest executable registered with CTest. Every test runs on the offscreen
# platform with its own timeout, so a hung serial peer or a dialog waiting for a
# person fails the test instead of the whole run.
function(zev_add_test name)
  cmake_parse_arguments(ZT "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ZT_LABEL)
    set(ZT_LABEL unit)
  endif()
  if(NOT ZT_TIMEOUT)
    set(ZT_TIMEOUT 120)
  endif()
  add_executable(${name} ${ZT_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ZT_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS ${ZT_LABEL}
    TIMEOUT ${ZT_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEV_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts")
endfunction()

# zev_core_library(<name> SOURCES <files...> [DEPS <targets...>])
#
# A library of the instrument's core (document, test model, link, acquisition,
# packet builders, file formats). It links Qt Core, Gui (fonts, colours) and
# Network only: the Widgets headers are not on its include path, so a screen
# include in core code fails to compile.
function(zev_core_library name)
  cmake_parse_arguments(ZL "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ZL_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt5::Core Qt5::Gui Qt5::Network Threads::Threads ${ZL_DEPS})
endfunction()

# zev_widget_library(<name> SOURCES <files...> [DEPS <targets...>])
function(zev_widget_library name)
  cmake_parse_arguments(ZL "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ZL_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Threads::Threads ${ZL_DEPS})
endfunction()

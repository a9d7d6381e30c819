# cmake -DROOT=<tree> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
#
# Fails when a tracked .cpp or .h of the tree differs from what the
# repository's .clang-format makes of it. Outside a git checkout every .cpp and
# .h below the tree is taken, build trees aside.
cmake_minimum_required(VERSION 3.25)

find_program(GIT git)
set(files)
if(GIT AND EXISTS ${ROOT}/.git)
  execute_process(COMMAND ${GIT} -C ${ROOT} ls-files -- "*.cpp" "*.h"
    OUTPUT_VARIABLE listed RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0)
    string(REPLACE "\n" ";" files "${listed}")
  endif()
endif()
if(NOT files)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h)
  list(FILTER files EXCLUDE REGEX "(^|/)(build[^/]*|\\.[^/]*)/")
endif()
# Files deleted in the working tree but still tracked are not checked.
set(present)
foreach(f IN LISTS files)
  if(EXISTS ${ROOT}/${f})
    list(APPEND present ${f})
  endif()
endforeach()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${present}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE err)
list(LENGTH present count)
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted[^\n]*" lines "${err}")
  set(bad)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error.*" "" f "${line}")
    list(APPEND bad ${f})
  endforeach()
  list(REMOVE_DUPLICATES bad)
  string(REPLACE ";" "\n  " text "${bad}")
  message(FATAL_ERROR "Format check: not formatted with the repository's .clang-format "
    "(run clang-format -i on them):\n  ${text}\n${err}")
endif()
message(STATUS "Format check: ${count} files formatted")

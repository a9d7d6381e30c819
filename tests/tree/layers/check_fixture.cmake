# cmake -DSOURCE=<this folder> -DCHECK=<CheckLayers.cmake> -DWORK=<scratch> -P check_fixture.cmake
#
# The layer check on a small tree: the good tree passes, and each case adds one
# wrong file to a copy of it and must fail with its own message.
cmake_minimum_required(VERSION 3.25)

set(failures)

function(zev_run_case name expect)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(COPY ${SOURCE}/good/ DESTINATION ${root})
  set(extra ${ARGN})
  while(extra)
    list(POP_FRONT extra path text)
    get_filename_component(dir ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    string(REPLACE "|" "\n" text "${text}")
    file(WRITE ${root}/${path} "${text}\n")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DTABLE=${SOURCE}/layers.txt -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  string(REGEX REPLACE "[ \t\r\n]+" " " all "${all}")
  if(expect STREQUAL "PASS")
    if(NOT rc EQUAL 0)
      set(failures "${failures}\n${name}: expected to pass, got: ${all}" PARENT_SCOPE)
    endif()
  elseif(rc EQUAL 0)
    set(failures "${failures}\n${name}: expected to fail with '${expect}', passed" PARENT_SCOPE)
  elseif(NOT all MATCHES "${expect}")
    set(failures "${failures}\n${name}: expected '${expect}', got: ${all}" PARENT_SCOPE)
  endif()
endfunction()

zev_run_case(good PASS)
# A new file in a listed folder is checked without any registration.
zev_run_case(core_includes_higher "low/LowUp.cpp: includes Mid.h \\(core of mid\\), a higher layer than low"
  low/LowUp.cpp "#include \"Mid.h\"")
zev_run_case(core_includes_own_screen "mid/MidWork.cpp: includes MidDlg.h \\(screen of mid\\): core code never includes a screen"
  mid/MidWork.cpp "#include \"MidDlg.h\"")
zev_run_case(form_makes_a_screen "low/LowWork.cpp: includes Panel.h \\(screen of low\\): core code never includes a screen"
  low/Panel.h "#pragma once" low/Panel.ui "<ui/>" low/LowWork.cpp "#include \"Panel.h\"")
zev_run_case(core_includes_toolkit "mid/MidView.cpp: includes Kit.h \\(screen of kit\\): core code never includes a screen"
  mid/MidView.cpp "#include \"Kit.h\"")
zev_run_case(toolkit_includes_screen "kit/KitUse.cpp: includes MidDlg.h \\(screen of mid\\), a screen above the screens of kit"
  kit/KitUse.cpp "#include \"MidDlg.h\"")
zev_run_case(screen_includes_higher_screen "low/LowDlg2.cpp: includes MidDlg.h \\(screen of mid\\), a screen above the screens of low"
  low/LowDlg2.cpp "#include \"MidDlg.h\"")
zev_run_case(core_includes_program "mid/MidMain.cpp: includes Main.h \\(program of top\\): only the program includes the program"
  mid/MidMain.cpp "#include \"Main.h\"")
# A new folder fails until it has its layer.
zev_run_case(folder_without_layer "extra/Extra.cpp: the folder 'extra' has no layer"
  extra/Extra.cpp "#include \"Low.h\"")
zev_run_case(header_name_twice "mid/Low.h: a header named Low.h also exists"
  mid/Low.h "#pragma once")
# The include spelling does not matter: a path is reduced to its file name.
zev_run_case(include_with_path "low/LowPath.cpp: includes Mid.h \\(core of mid\\)"
  low/LowPath.cpp "#include \"../mid/Mid.h\"")

if(failures)
  message(FATAL_ERROR "Layer check fixture:${failures}")
endif()
message(STATUS "Layer check fixture: every case as expected")

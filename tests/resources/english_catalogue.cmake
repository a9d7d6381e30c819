# The English catalogue against the program's texts: lupdate extracts every
# text of the source folders (code and forms) and the test looks each one up
# in the embedded :/trans/EN.qm.
set(zev_catalogue_folders)
foreach(folder IN LISTS ZEV_FOLDERS)
  if(NOT folder STREQUAL "resources" AND NOT folder STREQUAL "tools" AND EXISTS ${PROJECT_SOURCE_DIR}/${folder})
    list(APPEND zev_catalogue_folders ${folder})
  endif()
endforeach()
list(JOIN zev_catalogue_folders "|" zev_catalogue_folders)
set(zev_lupdate "")
if(TARGET Qt5::lupdate)
  set(zev_lupdate $<TARGET_FILE:Qt5::lupdate>)
endif()
zev_add_test(test_english_catalogue SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_english_catalogue.cpp
  LIBS zev_resources LABEL unit)
target_compile_definitions(test_english_catalogue PRIVATE
  ZEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  ZEV_SOURCE_FOLDERS="${zev_catalogue_folders}"
  ZEV_LUPDATE="${zev_lupdate}")

# Reads the run path of every library and program of the build (objdump -p)
# and fails where an element of it is empty or relative: the loader takes such
# an element for the folder the host was started in, so a library lying there
# would be loaded into the host. An element starts with / or $ORIGIN. The
# applets' run path is their build's stand-ins' folder and nothing else.
#   cmake -DOBJDUMP=<objdump> -DFILES=<file|file> -DAPPLETS=<file|file> -DSTAND_INS=<folder>
#         -P RunPaths.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/HostRun.cmake)
split_lists(FILES APPLETS)

set(faults "")
foreach(file IN LISTS FILES)
  run("objdump" ${OBJDUMP} -p ${file})
  set(run_path "")
  if(output MATCHES "\n +(RPATH|RUNPATH) +([^\n]*)")
    set(run_path "${CMAKE_MATCH_2}")
  endif()
  if(file IN_LIST APPLETS AND NOT run_path STREQUAL STAND_INS)
    string(APPEND faults "\n  ${file}: \"${run_path}\", not the stand-ins' folder alone")
  endif()
  if(run_path STREQUAL "")
    continue()
  endif()
  # Each element, with an empty one at either end or between two separators.
  string(REPLACE ":" ";" elements "${run_path}")
  foreach(element IN LISTS elements)
    if(element STREQUAL "")
      string(APPEND faults "\n  ${file}: \"${run_path}\" holds an empty element")
    elseif(NOT element MATCHES "^(/|\\$ORIGIN)")
      string(APPEND faults "\n  ${file}: \"${run_path}\" holds the relative element \"${element}\"")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "run paths the loader would read from the current folder:${faults}")
endif()
list(LENGTH FILES count)
message(STATUS "${count} libraries and programs, each run path absolute")

# Keeps the applets apart: no file of an applet's folder includes another
# applet's folder, no family of applets (family/<name>/) includes an applet's
# folder, and the kit (common/) includes neither. What applets share lives in
# the kit or in a family folder and is composed there as data.
#
#   cmake -DAPPLETS_DIR=<applets folder> -P CheckAppletIncludes.cmake
#
# Fails naming each such include with its file and line.
cmake_minimum_required(VERSION 3.25)

if(NOT APPLETS_DIR)
  message(FATAL_ERROR "usage: cmake -DAPPLETS_DIR=<applets folder> -P CheckAppletIncludes.cmake")
endif()
get_filename_component(APPLETS_DIR "${APPLETS_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${APPLETS_DIR}")
  message(FATAL_ERROR "no applets folder at ${APPLETS_DIR}")
endif()

# The folders a file of `top` (common, family or an applet's name) may include.
function(allowed_folders top out)
  if(top STREQUAL "common")
    set(${out} common PARENT_SCOPE)
  elseif(top STREQUAL "family")
    set(${out} common family PARENT_SCOPE)
  else()
    set(${out} common family ${top} PARENT_SCOPE)
  endif()
endfunction()

set(include_pattern "#[ \t]*include[ \t]*[\"<]applets/([A-Za-z0-9_]+)/[^\">\n]*[\">]")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${APPLETS_DIR}" "${APPLETS_DIR}/*")
list(SORT files)
set(faults "")
set(fault_count 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" top "${file}")
  if(top STREQUAL file)
    # A file beside the folders (the build file) belongs to no applet.
    continue()
  endif()
  allowed_folders(${top} allowed)
  file(READ "${APPLETS_DIR}/${file}" text)
  set(line 1)
  while(TRUE)
    string(REGEX MATCH "${include_pattern}" found "${text}")
    if(NOT found)
      break()
    endif()
    set(folder "${CMAKE_MATCH_1}")
    # The line of the include: the line breaks before it, counted from the
    # end of the one before.
    string(FIND "${text}" "${found}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks break_count)
    math(EXPR line "${line} + ${break_count}")
    if(NOT folder IN_LIST allowed)
      if(top STREQUAL "common")
        set(what "the kit includes")
      elseif(top STREQUAL "family")
        set(what "a family includes an applet's folder,")
      else()
        set(what "includes another applet's folder,")
      endif()
      string(APPEND faults "  applets/${file}:${line}: ${what} applets/${folder}/\n")
      math(EXPR fault_count "${fault_count} + 1")
    endif()
    string(LENGTH "${found}" length)
    math(EXPR next "${at} + ${length}")
    string(SUBSTRING "${text}" ${next} -1 text)
  endwhile()
endforeach()

list(LENGTH files file_count)
if(fault_count GREATER 0)
  message(FATAL_ERROR "${fault_count} includes across applet folders; share through applets/common/ or a "
                      "folder of applets/family/ instead:\n${faults}")
endif()
message(STATUS "no applet folder includes another's (${file_count} files)")

# Runs the example host once and checks what it did: its exit status, lines
# its output must hold and lines it must not, and the files it must have
# written. Lists are given with "|" between their items, as CTest would split
# ";". LAUNCHER is a command that starts the host, given before it. What the
# host prints passes on as it prints it, so that a run ended at its time limit
# still shows it.
#   cmake -DHOST=<program> [-DEMULATOR=<runner>] [-DLAUNCHER=<command|arguments>] -DARGS=<a|b>
#         -DSTATUS=<n> -DEXPECT=<text|text> [-DFORBID=<text|text>] [-DFILES=<path|path>] -P RunExample.cmake
foreach(list ARGS EXPECT FORBID EMULATOR LAUNCHER FILES)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
if(FILES)
  file(REMOVE ${FILES})
endif()
execute_process(COMMAND ${LAUNCHER} ${EMULATOR} ${HOST} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)
set(output "${out}${err}")
set(problems "")
if(NOT status STREQUAL STATUS)
  string(APPEND problems "exit status ${status}, expected ${STATUS}\n")
endif()
foreach(path IN LISTS FILES)
  if(NOT EXISTS "${path}")
    string(APPEND problems "not written: ${path}\n")
  endif()
endforeach()
foreach(text IN LISTS EXPECT)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    string(APPEND problems "missing: ${text}\n")
  endif()
endforeach()
foreach(text IN LISTS FORBID)
  string(FIND "${output}" "${text}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "present, but should not be: ${text}\n")
  endif()
endforeach()
if(problems)
  list(JOIN LAUNCHER " " launcher)
  message(FATAL_ERROR "${launcher} velm_example_host ${ARGS} (its output is above)\n${problems}")
endif()

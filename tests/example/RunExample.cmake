# Runs the example host once and checks what it did: its exit status, lines
# its output must hold and lines it must not. Lists are given with "|" between
# their items, as CTest would split ";".
#   cmake -DHOST=<program> [-DEMULATOR=<runner>] -DARGS=<a|b> -DSTATUS=<n>
#         -DEXPECT=<text|text> [-DFORBID=<text|text>] -P RunExample.cmake
foreach(list ARGS EXPECT FORBID EMULATOR)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
execute_process(COMMAND ${EMULATOR} ${HOST} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
set(problems "")
if(NOT status STREQUAL STATUS)
  string(APPEND problems "exit status ${status}, expected ${STATUS}\n")
endif()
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
  message(FATAL_ERROR "velm_example_host ${ARGS}\n${problems}--- its output:\n${output}")
endif()

# What the install tests' scripts share: list arguments given with "|" for
# ";", a command that must succeed, a host that must succeed, and the texts
# its output must hold.

# Turns each named variable's "|" into the list separator.
macro(split_lists)
  foreach(list ${ARGN})
    string(REPLACE "|" ";" ${list} "${${list}}")
  endforeach()
endmacro()

# Runs the command; its output and errors go to `output` in the caller.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# Runs a host as `run` runs a command, but what it prints passes on as it
# prints it, so that a run ended at its time limit still shows it.
function(run_host what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}); its output is above")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# Fails unless the output of `run_host` holds every text of EXPECT.
function(expect_output what)
  foreach(text IN LISTS EXPECT)
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}'s output, above, lacks \"${text}\"")
    endif()
  endforeach()
endfunction()

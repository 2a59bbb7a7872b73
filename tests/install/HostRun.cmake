# What the install tests' scripts share: list arguments given with "|" for
# ";", a command that must succeed, and the texts a host's output must hold.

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

# Fails unless `output` holds every text of EXPECT; shows it otherwise.
function(expect_output what)
  foreach(text IN LISTS EXPECT)
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}'s output lacks \"${text}\":\n${output}")
    endif()
  endforeach()
  message(STATUS "${output}")
endfunction()

# Warnings as errors on the project's own code. Call velm_warnings(target) on
# every target built from our sources.
function(velm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

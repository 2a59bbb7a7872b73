# Warnings on the project's own code, as errors unless VELM_WERROR is off (a
# newer compiler's new warning need not stop a build elsewhere; CI keeps it
# on). Call velm_warnings(target) on every target built from our sources.
option(VELM_WERROR "Treat warnings as errors on the project's own code" ON)

function(velm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VELM_WERROR}>:-Werror>)
endfunction()

# Installs the build into a fresh prefix, then builds a host as the README's
# recipe for a host on the stand-ins says, without CMake's help: the C
# compiler on the command line, with the installed headers, the clone's
# sim/include and include folders, and the loader's library; then runs it
# on the stand-ins with the installed Ostrel.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DSOURCE_DIR=<clone> -DHOST_SOURCE=<file.c> -DHOST=<program>
#         -DCC=<compiler> [-DLIBS=<-lname|...>] -DSTAND_INS=<folder> -DAPPLET=<library below the prefix>
#         [-DEMULATOR=<runner>] -DEXPECT=<text|text> -P RecipeHost.cmake
foreach(list LIBS EMULATOR EXPECT)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

get_filename_component(host_folder ${HOST} DIRECTORY)
file(REMOVE_RECURSE ${PREFIX} ${host_folder})
file(MAKE_DIRECTORY ${host_folder})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

set(compile ${CC} -std=c11 -Wall -Wextra -Werror -I${PREFIX}/include -I${SOURCE_DIR}/sim/include
            -I${SOURCE_DIR}/include ${HOST_SOURCE} -o ${HOST} ${LIBS})
list(JOIN compile " " shown)
message(STATUS "${shown}")
run("compiling the recipe host" ${compile})
run("the recipe host" ${EMULATOR} ${HOST} ${STAND_INS} ${PREFIX}/${APPLET})
foreach(text IN LISTS EXPECT)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the recipe host's output lacks \"${text}\":\n${output}")
  endif()
endforeach()
message(STATUS "${output}")

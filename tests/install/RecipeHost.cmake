# Installs the build into a fresh prefix, then builds a host as the README's
# recipe for a host on the stand-ins says, without CMake's help: the C
# compiler on the command line, with the installed headers, the clone's
# sim/include and include folders, and the loader's library; then runs it
# on the stand-ins with the installed Ostrel.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DSOURCE_DIR=<clone> -DHOST_SOURCE=<file.c> -DHOST=<program>
#         -DCC=<compiler> [-DLIBS=<-lname|...>] -DSTAND_INS=<folder> -DAPPLET=<library below the prefix>
#         [-DEMULATOR=<runner>] -DEXPECT=<text|text> -P RecipeHost.cmake
include(${CMAKE_CURRENT_LIST_DIR}/HostRun.cmake)
split_lists(LIBS EMULATOR EXPECT)

get_filename_component(host_folder ${HOST} DIRECTORY)
file(REMOVE_RECURSE ${PREFIX} ${host_folder})
file(MAKE_DIRECTORY ${host_folder})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

set(compile ${CC} -std=c11 -Wall -Wextra -Werror -I${PREFIX}/include -I${SOURCE_DIR}/sim/include
            -I${SOURCE_DIR}/include ${HOST_SOURCE} -o ${HOST} ${LIBS})
list(JOIN compile " " shown)
message(STATUS "${shown}")
run("compiling the recipe host" ${compile})
run_host("the recipe host" ${EMULATOR} ${HOST} ${STAND_INS} ${PREFIX}/${APPLET})
expect_output("the recipe host")

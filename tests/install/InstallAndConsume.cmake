# Installs the build into a fresh prefix, checks what the prefix holds, and
# installs it once more with --strip into a staging folder. Then builds the
# tiny host against the installed package as the README tells a user to: its
# CMake block, as it stands, is the CMakeLists.txt of a folder that holds the
# host as my_host.c, configured with the prefix and the clone's folder (VELM).
# Then runs the host. The recipe's host (RECIPE_SOURCE), copied to my_host.c,
# is built by the same block unchanged.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DSTAGING=<dir> -DREADME=<README.md> -DSOURCE_DIR=<clone>
#         -DHOST_SOURCE=<file.c> -DRECIPE_SOURCE=<file.c> -DCONSUMER_BUILD=<dir>
#         -DGENERATOR=<generator> -DAPPLETS=<A|B> -DSUFFIX=<.so> -DLIBDIR=<lib>
#         -DBOARD=<library|library> -DOBJDUMP=<objdump> [-DTOOLCHAIN=<file>] [-DEMULATOR=<runner>]
#         -DEXPECT=<text|text> -P InstallAndConsume.cmake
include(${CMAKE_CURRENT_LIST_DIR}/HostRun.cmake)
split_lists(APPLETS BOARD EMULATOR EXPECT)

file(REMOVE_RECURSE ${PREFIX} ${STAGING} ${CONSUMER_BUILD})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

# Each applet with its image, the host's headers, the package; nothing else.
set(expected include/velm/ParameterNode.h include/velm/applet_exports.h include/velm/errors.h
    include/velm/handles.h include/velm/info_keys.h include/velm/parameter_values.h
    ${LIBDIR}/cmake/VelmApplets/VelmAppletsConfig.cmake ${LIBDIR}/cmake/VelmApplets/VelmAppletsConfigVersion.cmake)
foreach(applet IN LISTS APPLETS)
  list(APPEND expected ${LIBDIR}/${applet}${SUFFIX} ${LIBDIR}/${applet}.hap)
endforeach()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT expected)
list(SORT installed)
if(NOT installed STREQUAL expected)
  list(JOIN installed "\n  " installed)
  list(JOIN expected "\n  " expected)
  message(FATAL_ERROR "the prefix holds:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# No installed library looks for libraries in a folder of its own: the board
# software's come from the system.
if(OBJDUMP)
  foreach(applet IN LISTS APPLETS)
    run("objdump" ${OBJDUMP} -p ${PREFIX}/${LIBDIR}/${applet}${SUFFIX})
    if(output MATCHES "(RPATH|RUNPATH)[ \t]+([^\n]*)")
      message(FATAL_ERROR "${applet}${SUFFIX} carries the run path ${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()

# A packager's install: --strip, below a staging folder (DESTDIR). No applet
# keeps a debug section, and each is smaller than the plain install's, which
# --strip's absence leaves whole.
set(ENV{DESTDIR} ${STAGING})
run("cmake --install --strip" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /opt/velm --strip)
unset(ENV{DESTDIR})
foreach(applet IN LISTS APPLETS)
  set(stripped ${STAGING}/opt/velm/${LIBDIR}/${applet}${SUFFIX})
  run("objdump" ${OBJDUMP} -h ${stripped})
  if(output MATCHES "[ \t](\\.debug[^ \t\n]*)")
    message(FATAL_ERROR "${applet}${SUFFIX} installed with --strip keeps the section ${CMAKE_MATCH_1}")
  endif()
  file(SIZE ${stripped} stripped_size)
  file(SIZE ${PREFIX}/${LIBDIR}/${applet}${SUFFIX} plain_size)
  if(NOT plain_size GREATER stripped_size)
    message(FATAL_ERROR "${applet}${SUFFIX}: ${plain_size} bytes installed plainly, ${stripped_size} with --strip")
  endif()
endforeach()

# A cross build looks for packages only below its target system's root: it
# is pointed at the package's folder itself.
set(toolchain "")
if(TOOLCHAIN)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DVelmApplets_DIR=${PREFIX}/${LIBDIR}/cmake/VelmApplets)
endif()
# The README's one CMake block: from the line after ```cmake to the closing fence.
file(READ ${README} readme)
string(FIND "${readme}" "```cmake\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} has no CMake block")
endif()
math(EXPR start "${start} + 9")
string(SUBSTRING "${readme}" ${start} -1 readme)
string(FIND "${readme}" "```" end)
string(SUBSTRING "${readme}" 0 ${end} block)
# Builds `host_source` as my_host.c in a folder of its own below CONSUMER_BUILD,
# with the block as its CMakeLists.txt.
function(build_with_block what host_source folder)
  set(source ${CONSUMER_BUILD}/${folder}/source)
  file(WRITE ${source}/CMakeLists.txt "${block}")
  configure_file(${host_source} ${source}/my_host.c COPYONLY)
  run("configuring ${what}" ${CMAKE_COMMAND} -S ${source} -B ${CONSUMER_BUILD}/${folder}/build -G ${GENERATOR}
      -DCMAKE_PREFIX_PATH=${PREFIX} -DVELM=${SOURCE_DIR} "-DCMAKE_C_FLAGS=-std=c11 -Wall -Wextra -Werror" ${toolchain})
  run("building ${what}" ${CMAKE_COMMAND} --build ${CONSUMER_BUILD}/${folder}/build)
endfunction()
build_with_block("the recipe's host" ${RECIPE_SOURCE} recipe)
build_with_block("the tiny host" ${HOST_SOURCE} tiny)
file(GLOB host ${CONSUMER_BUILD}/tiny/build/my_host ${CONSUMER_BUILD}/tiny/build/my_host.exe)
run_host("the tiny host" ${EMULATOR} ${host} ${BOARD})
expect_output("the tiny host")

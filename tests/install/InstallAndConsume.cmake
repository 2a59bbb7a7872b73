# Installs the build into a fresh prefix, checks what the prefix holds, then
# configures, builds and runs the tiny host against the installed package.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DCONSUMER=<source> -DCONSUMER_BUILD=<dir>
#         -DGENERATOR=<generator> -DAPPLETS=<A|B> -DSUFFIX=<.so> -DLIBDIR=<lib>
#         -DBOARD=<library|library> [-DOBJDUMP=<objdump>] [-DTOOLCHAIN=<file>] [-DEMULATOR=<runner>]
#         -DEXPECT=<text|text> -P InstallAndConsume.cmake
include(${CMAKE_CURRENT_LIST_DIR}/HostRun.cmake)
split_lists(APPLETS BOARD EMULATOR EXPECT)

file(REMOVE_RECURSE ${PREFIX} ${CONSUMER_BUILD})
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

# A cross build looks for packages only below its target system's root: it
# is pointed at the package's folder itself.
set(toolchain "")
if(TOOLCHAIN)
  set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DVelmApplets_DIR=${PREFIX}/${LIBDIR}/cmake/VelmApplets)
endif()
run("configuring the tiny host" ${CMAKE_COMMAND} -S ${CONSUMER} -B ${CONSUMER_BUILD} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${PREFIX} ${toolchain})
run("building the tiny host" ${CMAKE_COMMAND} --build ${CONSUMER_BUILD})
file(GLOB host ${CONSUMER_BUILD}/velm_tiny_host ${CONSUMER_BUILD}/velm_tiny_host.exe)
run("the tiny host" ${EMULATOR} ${host} ${BOARD})
expect_output("the tiny host")

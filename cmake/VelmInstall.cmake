# What `cmake --install` puts where: the applet libraries, each with its
# hardware-applet image <Name>.hap beside it (the library opens it there), in
# the library folder; the headers a host needs; and the CMake package
# VelmApplets that names them. The stand-ins of the board software are test
# equipment and stay out: a host gets velmsdk5, velmrun and velm_hw from the
# board's own installation.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELM_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/VelmApplets)

# velm_install_applet(<Name> <image source>)
# Installs the applet library and its image. The library is installed without
# a run path: the board libraries it needs are the system's, never the build
# tree's stand-ins. It is installed as a file whose run path is then removed,
# not as a target: CMake pads the build-tree run path of a target it installs
# with a changed run path by a trailing separator, an empty element that the
# loader takes for the current folder. A host loads it by path, so its import
# library (Windows) is left out. The --strip of `cmake --install` passes over
# what install(FILES) puts: the library is stripped here, as CMake strips a
# target's.
function(velm_install_applet name image)
  get_filename_component(image ${image} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  install(FILES $<TARGET_FILE:${name}> DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set(dir ${CMAKE_INSTALL_LIBDIR})
  if(NOT IS_ABSOLUTE ${dir})
    set(dir "\${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  set(installed "\$ENV{DESTDIR}${dir}/$<TARGET_FILE_NAME:${name}>")
  if(NOT WIN32)
    install(CODE "file(RPATH_REMOVE FILE \"${installed}\")")
  endif()
  if(CMAKE_STRIP)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" \"${installed}\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
  endif()
  install(FILES ${image} DESTINATION ${CMAKE_INSTALL_LIBDIR} RENAME ${name}.hap)
endfunction()

# The headers and the package, once every applet is known (velm_add_applet
# lists them in the global property VELM_APPLETS).
function(velm_install_package)
  install(FILES
          ${PROJECT_SOURCE_DIR}/include/velm/applet_exports.h
          ${PROJECT_SOURCE_DIR}/include/velm/errors.h
          ${PROJECT_SOURCE_DIR}/include/velm/handles.h
          ${PROJECT_SOURCE_DIR}/include/velm/info_keys.h
          ${PROJECT_SOURCE_DIR}/include/velm/parameter_values.h
          ${PROJECT_SOURCE_DIR}/include/velm/ParameterNode.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velm)

  get_property(VELM_PACKAGE_APPLETS GLOBAL PROPERTY VELM_APPLETS)
  set(VELM_PACKAGE_SUFFIX ${CMAKE_SHARED_LIBRARY_SUFFIX})
  set(config ${PROJECT_BINARY_DIR}/package/VelmAppletsConfig.cmake)
  set(version ${PROJECT_BINARY_DIR}/package/VelmAppletsConfigVersion.cmake)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelmAppletsConfig.cmake.in ${config}
                                INSTALL_DESTINATION ${VELM_INSTALL_CMAKEDIR}
                                PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR)
  # The package holds no compiled code of the host's: any architecture may use it.
  write_basic_package_version_file(${version} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
  install(FILES ${config} ${version} DESTINATION ${VELM_INSTALL_CMAKEDIR})
endfunction()

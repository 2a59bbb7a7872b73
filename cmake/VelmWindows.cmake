# Windows specifics of the build: export tables by ordinal and imports by
# ordinal. Included by the top-level list when the target is Windows.
set(VELM_WINDOWS_DEF_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)

# Programs and DLLs share one folder: Windows finds a program's DLLs, and the
# DLLs those load, beside the program.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The applet library exports exactly the 31 functions of the applet interface,
# undecorated, at ordinals 1 to 31.
function(velm_windows_applet_exports target)
  target_sources(${target} PRIVATE ${VELM_WINDOWS_DEF_DIR}/applet.def)
endfunction()

# Version resources are compiled by the resource compiler (windres).
enable_language(RC)

# The applet DLL carries a version resource: the project's version as file
# and product version, the applet's name as its internal name and
# description.
function(velm_windows_version_resource target)
  set(APPLET ${target})
  set(VELM_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${VELM_WINDOWS_DEF_DIR}/applet.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()

# The DLL `target` exports the roles of cmake/windows/<target>.def at their
# ordinals (by name too). `<target>_by_ordinal` is an import library that
# imports those roles by ordinal only; link it in place of `target`.
function(velm_windows_ordinal_exports target)
  set(def ${VELM_WINDOWS_DEF_DIR}/${target}.def)
  target_sources(${target} PRIVATE ${def})

  # The same table with every export marked NONAME: dlltool then writes
  # import entries that name the ordinal, not the function.
  file(STRINGS ${def} lines)
  set(noname "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]+@[0-9]+[ \t]*$")
      string(STRIP "${line}" line)
      string(APPEND noname "  ${line} NONAME\n")
    elseif(NOT line MATCHES "^[ \t]*;")
      string(APPEND noname "${line}\n")
    endif()
  endforeach()
  set(noname_def ${CMAKE_CURRENT_BINARY_DIR}/${target}-by-ordinal.def)
  file(GENERATE OUTPUT ${noname_def} CONTENT "${noname}")

  set(import_library ${CMAKE_CURRENT_BINARY_DIR}/lib${target}-by-ordinal.a)
  add_custom_command(OUTPUT ${import_library}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${noname_def} --output-lib ${import_library}
    DEPENDS ${def} ${noname_def}
    COMMENT "Import library of ${target} by ordinal")
  add_custom_target(${target}_by_ordinal_import DEPENDS ${import_library})

  add_library(${target}_by_ordinal INTERFACE)
  target_link_libraries(${target}_by_ordinal INTERFACE ${import_library})
  # The DLL itself must be built too, for whoever runs the importer.
  add_dependencies(${target}_by_ordinal ${target}_by_ordinal_import ${target})
endfunction()

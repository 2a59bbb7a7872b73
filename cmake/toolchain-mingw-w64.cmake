# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model).
# Programs and DLLs link libgcc, libstdc++ and winpthread statically, so they
# run under Wine (or on Windows) without any runtime DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VELM_MINGW_TRIPLET}-windres)
set(CMAKE_DLLTOOL ${VELM_MINGW_TRIPLET}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${VELM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs start under Wine, one start per program.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-run.sh)

# Boost is used header-only: the host's headers serve, but the include path
# must name a directory that holds nothing but them, or Linux system headers
# would shadow the Windows ones.
set(VELM_HOST_BOOST_HEADERS /usr/include/boost CACHE PATH "The host's Boost header directory")
get_property(_velm_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _velm_in_try_compile)
  set(_velm_boost_root ${CMAKE_BINARY_DIR}/host-boost)
  if(NOT EXISTS ${_velm_boost_root}/boost)
    file(MAKE_DIRECTORY ${_velm_boost_root})
    file(CREATE_LINK ${VELM_HOST_BOOST_HEADERS} ${_velm_boost_root}/boost SYMBOLIC)
  endif()
  set(Boost_INCLUDE_DIR ${_velm_boost_root} CACHE PATH "Boost headers for the Windows build")
  set(Boost_NO_BOOST_CMAKE ON)
  set(Boost_NO_SYSTEM_PATHS ON)
endif()

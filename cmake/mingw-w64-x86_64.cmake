# mingw-w64-x86_64.cmake — cross-builds the Windows programs on Debian with mingw-w64 (x86_64,
# POSIX threads), against the libraries scripts/windows-deps.sh builds into
# build/windows-deps/prefix. Programs link their C and C++ runtimes statically, so an .exe needs
# no DLL but SDL2.dll. The tests run under Debian's wine64 (see the windows preset).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

get_filename_component(SHIFTFIGHT_WINDOWS_PREFIX
  ${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix ABSOLUTE)
# scripts/windows-deps.sh builds the libraries with this file too, before the prefix is whole.
if(NOT EXISTS ${SHIFTFIGHT_WINDOWS_PREFIX}/.stamp AND NOT DEFINED ENV{SHIFTFIGHT_WINDOWS_DEPS_BUILD})
  message(FATAL_ERROR "No Windows libraries in ${SHIFTFIGHT_WINDOWS_PREFIX}: "
    "run scripts/windows-deps.sh first")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${SHIFTFIGHT_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config answers for the prefix only, never for the build machine's own libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${SHIFTFIGHT_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

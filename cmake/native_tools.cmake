# native_tools.cmake — the two programs the build runs to make the game's data: the speaker's
# step table generator and slfgen, which draws the six scene files. A native build runs its own;
# a cross build (the Windows one) cannot run what it builds, so it builds these two for the build
# machine in <build>/native-tools, from this same source tree, and runs those. Either way
# SHIFTFIGHT_KERNEL_GEN and SHIFTFIGHT_SLFGEN name the program to run, and
# SHIFTFIGHT_KERNEL_GEN_DEPENDS and SHIFTFIGHT_SLFGEN_DEPENDS what a command that runs it
# depends on.
if(NOT CMAKE_CROSSCOMPILING)
  set(SHIFTFIGHT_KERNEL_GEN speaker_kernel_gen)
  set(SHIFTFIGHT_KERNEL_GEN_DEPENDS speaker_kernel_gen)
  set(SHIFTFIGHT_SLFGEN slfgen)
  set(SHIFTFIGHT_SLFGEN_DEPENDS slfgen)
  return()
endif()

include(ExternalProject)
set(NATIVE_TOOLS_DIR ${CMAKE_BINARY_DIR}/native-tools)
set(SHIFTFIGHT_KERNEL_GEN ${NATIVE_TOOLS_DIR}/src/speaker_kernel_gen)
set(SHIFTFIGHT_SLFGEN ${NATIVE_TOOLS_DIR}/tools/slfgen/slfgen)
ExternalProject_Add(native_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${NATIVE_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DSHIFTFIGHT_TESTS=OFF -DSHIFTFIGHT_BENCH=OFF
    -DSHIFTFIGHT_SDL=OFF -DSHIFTFIGHT_WEB=OFF
  # The build machine's own compiler and libraries, not the cross build's.
  CMAKE_CACHE_ARGS -DCMAKE_TOOLCHAIN_FILE:FILEPATH=
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${NATIVE_TOOLS_DIR} --target speaker_kernel_gen slfgen
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${SHIFTFIGHT_KERNEL_GEN} ${SHIFTFIGHT_SLFGEN})
set(SHIFTFIGHT_KERNEL_GEN_DEPENDS native_tools ${SHIFTFIGHT_KERNEL_GEN})
set(SHIFTFIGHT_SLFGEN_DEPENDS native_tools ${SHIFTFIGHT_SLFGEN})

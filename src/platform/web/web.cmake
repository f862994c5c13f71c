# The browser build beside the native one: when emscripten's emcc is found (or SHIFTFIGHT_WEB is
# ON), the native build draws the scene files and then configures and builds this same source
# tree with emscripten's toolchain in <build>/web-build, writing the page into <build>/site/.
set(SHIFTFIGHT_WEB AUTO CACHE STRING "Build the page (ON, OFF, or AUTO: when emcc is found)")
set(SHIFTFIGHT_WEB_ENABLED OFF)
if(NOT SHIFTFIGHT_WEB STREQUAL "OFF" AND TARGET slf_data)
  find_program(EMCC_PROGRAM emcc)
  if(EMCC_PROGRAM)
    get_filename_component(EMCC_REAL ${EMCC_PROGRAM} REALPATH)
    get_filename_component(EMSCRIPTEN_ROOT ${EMCC_REAL} DIRECTORY)
    find_file(EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
      PATHS ${EMSCRIPTEN_ROOT}/cmake/Modules/Platform NO_DEFAULT_PATH)
    # Debian's emscripten runs its JavaScript optimizer on Debian's acorn, found through NODE_PATH.
    find_path(ACORN_NODE_PATH acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
      NO_DEFAULT_PATH)
  endif()
  # site_pack.py writes the page's folder (emcc itself runs on Python).
  find_program(WEB_PYTHON_PROGRAM python3)
  if(EMCC_PROGRAM AND EMSCRIPTEN_TOOLCHAIN AND ACORN_NODE_PATH AND WEB_PYTHON_PROGRAM)
    set(SHIFTFIGHT_WEB_ENABLED ON)
  elseif(SHIFTFIGHT_WEB STREQUAL "ON")
    message(FATAL_ERROR "SHIFTFIGHT_WEB is ON but emscripten (emcc), node-acorn or python3 was not found")
  elseif(EMCC_PROGRAM)
    message(STATUS "emcc is there but not node-acorn (its optimizer needs it): no page")
  endif()
endif()

if(SHIFTFIGHT_WEB_ENABLED)
  include(ExternalProject)
  set(WEB_ENV ${CMAKE_COMMAND} -E env "NODE_PATH=${ACORN_NODE_PATH}")
  set(SHIFTFIGHT_WEB_SITE ${CMAKE_BINARY_DIR}/site)
  # What the native build makes for the core (the speaker's step table) comes along too.
  set(WEB_INPUTS slf_data)
  if(SPEAKER_KERNEL_TABLE)
    add_custom_target(shiftfight_web_generated DEPENDS ${SPEAKER_KERNEL_TABLE})
    list(APPEND WEB_INPUTS shiftfight_web_generated)
  endif()
  ExternalProject_Add(shiftfight_web
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/web-build
    CONFIGURE_COMMAND ${WEB_ENV} ${CMAKE_COMMAND} -G Ninja -S <SOURCE_DIR> -B <BINARY_DIR>
      -DCMAKE_TOOLCHAIN_FILE=${EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
      -DSHIFTFIGHT_WEB_DATA_DIR=${CMAKE_BINARY_DIR}/data
      -DSHIFTFIGHT_WEB_GENERATED_DIR=${CMAKE_BINARY_DIR}/generated
      -DSHIFTFIGHT_WEB_OUT_DIR=${SHIFTFIGHT_WEB_SITE} -DSHIFTFIGHT_WEB_PYTHON=${WEB_PYTHON_PROGRAM}
    BUILD_COMMAND ${WEB_ENV} ${CMAKE_COMMAND} --build <BINARY_DIR>
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON
    DEPENDS ${WEB_INPUTS})
  message(STATUS "The page will be built into ${SHIFTFIGHT_WEB_SITE}")
endif()

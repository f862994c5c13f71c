# sdl2_windows.cmake — SDL2 for the Windows build, as the window program and its tests use it.
# SDL's pkg-config file for Windows hands every program SDL2main, which renames main to SDL_main
# and makes each program a windowed (GUI) one. The programs keep their own main here (SDL calls
# need no SDL_main on Windows), the tests and sfx-play stay console programs, and only
# shiftfight.exe is made a windowed program (src/CMakeLists.txt), so a player who starts it
# from Explorer gets no console beside the window.
get_target_property(sdl_libraries PkgConfig::SDL2 INTERFACE_LINK_LIBRARIES)
list(FILTER sdl_libraries EXCLUDE REGEX "(SDL2main|mingw32)")
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES "${sdl_libraries}")
foreach(property INTERFACE_LINK_OPTIONS INTERFACE_COMPILE_OPTIONS)
  get_target_property(values PkgConfig::SDL2 ${property})
  if(values)
    list(FILTER values EXCLUDE REGEX "^(-mwindows|-Dmain=SDL_main)$")
    set_target_properties(PkgConfig::SDL2 PROPERTIES ${property} "${values}")
  endif()
endforeach()
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)

# Where SDL2.dll is, for the programs run in the build and for the zip (packaging/windows.cmake).
find_file(SHIFTFIGHT_SDL2_DLL SDL2.dll PATHS ${SHIFTFIGHT_WINDOWS_PREFIX}/bin NO_DEFAULT_PATH
  REQUIRED)

# Copies SDL2.dll beside a program that links it, where Windows looks first, once it is built
# (before anything else its build runs it for, such as the tests' discovery).
function(shiftfight_sdl2_dll_beside target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SHIFTFIGHT_SDL2_DLL} $<TARGET_FILE_DIR:${target}>)
endfunction()

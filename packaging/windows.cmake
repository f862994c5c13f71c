# windows.cmake — the Windows zip: `cpack -G ZIP` in the windows build (or `cmake --build
# --preset windows --target package`). One folder, as a player unpacks it anywhere: the programs
# and SDL2.dll side by side (Windows looks for a DLL beside the program first), the six scene
# files and the note of fin.slf's default table in scenes\ (shiftfight.exe installs them into
# %APPDATA%\shiftfight on its first start, host/launch_win32.cpp), README.txt for players and
# the licences of the game and of the libraries built into it. The programs are stripped of
# their debugging sections in the zip only; the build keeps them.
set(SCENE_DIR ${CMAKE_BINARY_DIR}/data)
list(TRANSFORM SHIFTFIGHT_SCENE_FILES PREPEND ${SCENE_DIR}/ OUTPUT_VARIABLE SCENE_FILES)

foreach(program shiftfight shiftfight-headless slftool sfx sfx-play)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()
if(SHIFTFIGHT_SDL2_DLL)
  install(FILES ${SHIFTFIGHT_SDL2_DLL} DESTINATION .)
endif()
install(FILES ${SCENE_FILES} ${SCENE_DIR}/.fin.slf.default-table DESTINATION scenes)

# Text files with Windows line ends, so every editor shows them as written; the licences byte
# for byte otherwise.
function(shiftfight_text_for_windows from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${from})
endfunction()
configure_file(${CMAKE_CURRENT_LIST_DIR}/README-windows.txt ${CMAKE_BINARY_DIR}/packaging/README.txt
  @ONLY NEWLINE_STYLE CRLF)
shiftfight_text_for_windows(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt)
install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt
  DESTINATION .)
foreach(library zlib libpng SDL2)
  set(licence ${SHIFTFIGHT_WINDOWS_PREFIX}/share/licenses/${library}/LICENSE)
  if(EXISTS ${licence})
    shiftfight_text_for_windows(${licence} ${CMAKE_BINARY_DIR}/packaging/licences/${library}.txt)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/licences/${library}.txt DESTINATION licences)
  endif()
endforeach()

# The zip unpacked and started as a player would, under Wine in a prefix of its own.
if(SHIFTFIGHT_TESTS AND TARGET wine_prefix AND TARGET shiftfight)
  add_test(NAME windows_zip COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/windows_zip_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(windows_zip PROPERTIES TIMEOUT 300)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME shiftfight)
set(CPACK_PACKAGE_VENDOR "The shiftfight developers")
set(CPACK_PACKAGE_FILE_NAME shiftfight-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON) # everything in one folder of the zip's name
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)

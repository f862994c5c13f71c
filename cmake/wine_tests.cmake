# wine_tests.cmake — the Wine the Windows test programs run under (scripts/windows-wine.sh): the
# emulator's prefix made once by the build, before any test program's discovery runs in it, and
# one Wine server for a whole ctest run (the fixture "wine", which every test requires through
# SHIFTFIGHT_WINE_FIXTURE). Included by tests/CMakeLists.txt in the Windows build only.
set(SHIFTFIGHT_WINE_FIXTURE "")
set(wine_prefix "")
foreach(word ${CMAKE_CROSSCOMPILING_EMULATOR})
  if(word MATCHES "^WINEPREFIX=(.+)$")
    set(wine_prefix ${CMAKE_MATCH_1})
  endif()
endforeach()
if(wine_prefix STREQUAL "")
  return() # not run under Wine: nothing to prepare
endif()

set(wine_script ${CMAKE_SOURCE_DIR}/scripts/windows-wine.sh)
add_custom_command(OUTPUT ${wine_prefix}/.shiftfight-ready
  COMMAND sh ${wine_script} prefix ${wine_prefix}
  COMMENT "Making the Wine prefix the tests run in"
  VERBATIM)
add_custom_target(wine_prefix DEPENDS ${wine_prefix}/.shiftfight-ready)

add_test(NAME wine.start COMMAND sh ${wine_script} start ${wine_prefix})
add_test(NAME wine.stop COMMAND sh ${wine_script} stop ${wine_prefix})
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
set(SHIFTFIGHT_WINE_FIXTURE FIXTURES_REQUIRED wine)

# sources.cmake — which sources make which library, and the names of the six scene files, listed
# once for the native build (src/CMakeLists.txt and its folders) and the page's
# (src/platform/web/CMakeLists.txt). The scene files' names are the contract's
# (src/common/scene_contract.h); a content test holds this list against it.
set(SF_SRC ${CMAKE_SOURCE_DIR}/src)
set(SHIFTFIGHT_SCENE_FILES start1.slf start2.slf drn.slf rck.slf brg.slf fin.slf)

# The scene format: reading, checking and writing scene files, and where fin.slf keeps its
# high-score table and the note of a build's default one.
set(SHIFTFIGHT_SCENE_FORMAT_SOURCES ${SF_SRC}/scene/scene_loader.cpp
  ${SF_SRC}/scene/scene_check.cpp ${SF_SRC}/scene/scene_writer.cpp
  ${SF_SRC}/scene/score_carrier.cpp ${SF_SRC}/scene/table_note.cpp)
# Which file a descriptor is on: once per system, as the host services below.
if(WIN32)
  list(APPEND SHIFTFIGHT_SCENE_FORMAT_SOURCES ${SF_SRC}/scene/file_identity_win32.cpp)
else()
  list(APPEND SHIFTFIGHT_SCENE_FORMAT_SOURCES ${SF_SRC}/scene/file_identity.cpp)
endif()

# The sequence player, the sprite blitters it draws with and the trace hooks it reports through.
file(GLOB SHIFTFIGHT_PLAYER_SOURCES CONFIGURE_DEPENDS ${SF_SRC}/gfx/sprite_blit*.cpp)
list(APPEND SHIFTFIGHT_PLAYER_SOURCES ${SF_SRC}/scene/sequence_player.cpp
  ${SF_SRC}/scene/sequence_steps.cpp ${SF_SRC}/common/trace.cpp)

# The core: the game, its subsystems, the emulated PC, the host services, the port layer and the
# session journal; every other source in these folders.
file(GLOB SHIFTFIGHT_CORE_SOURCES CONFIGURE_DEPENDS
  ${SF_SRC}/common/*.cpp ${SF_SRC}/game/*.cpp ${SF_SRC}/scene/*.cpp ${SF_SRC}/gfx/*.cpp
  ${SF_SRC}/input/*.cpp ${SF_SRC}/sound/*.cpp ${SF_SRC}/session/*.cpp
  ${SF_SRC}/platform/pc/*.cpp ${SF_SRC}/platform/host/*.cpp ${SF_SRC}/platform/port/*.cpp)
list(REMOVE_ITEM SHIFTFIGHT_CORE_SOURCES ${SHIFTFIGHT_SCENE_FORMAT_SOURCES}
  ${SHIFTFIGHT_PLAYER_SOURCES} ${SF_SRC}/scene/file_identity.cpp
  ${SF_SRC}/scene/file_identity_win32.cpp)

# The host services are written once per system: NAME.cpp on POSIX (and the page), NAME_win32.cpp
# on Windows. Each build keeps its own.
set(SHIFTFIGHT_HOST_POSIX_SOURCES ${SF_SRC}/platform/host/host_file.cpp
  ${SF_SRC}/platform/host/host_folders.cpp ${SF_SRC}/platform/host/file_io.cpp
  ${SF_SRC}/platform/host/launch.cpp)
file(GLOB SHIFTFIGHT_HOST_WIN32_SOURCES CONFIGURE_DEPENDS ${SF_SRC}/platform/host/*_win32.cpp)
if(WIN32)
  list(REMOVE_ITEM SHIFTFIGHT_CORE_SOURCES ${SHIFTFIGHT_HOST_POSIX_SOURCES})
else()
  list(REMOVE_ITEM SHIFTFIGHT_CORE_SOURCES ${SHIFTFIGHT_HOST_WIN32_SOURCES})
endif()

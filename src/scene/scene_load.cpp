// scene_load.cpp — the game's way to load a scene: a file it cannot use ends the program with
// the game's own message ("read error", or "no memory" when it does not fit).
#include "platform/platform.h"
#include "scene/scene.h"

void loadScene(Scene& scene, uint8_t* area, const char* path) {
    LoadReport r = readScene(scene, area, path);
    if (r.result == LoadResult::NoMemory)
        platform::fatalError("no memory");
    if (r.result != LoadResult::Ok)
        platform::fatalError("read error");
}

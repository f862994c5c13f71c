// cmd_check.cpp — `slftool check`: will the game take this file and show it right?
//
// First the loader's own checks (which also cover the scene area: a file with a background section
// may be 284,480 bytes, one without 241,888), then what the game needs of the file by its name,
// then the palette against start1.slf's in the same folder: the game sends start1.slf's palette
// once, and a different palette here makes colours jump at the first screen effect.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/scene_contract.h"
#include "scene/scene_check.h"
#include "tools/slftool/commands.h"
#include "tools/slftool/game_needs.h"
#include "tools/slftool/scene_file.h"

namespace {

void printProblem(void* context, const char* problem) {
    ++*static_cast<int*>(context);
    std::printf("  problem: %s\n", problem);
}

// Compares the palette with start1.slf's beside it; returns the number of problems.
int checkPalette(const std::string& path, const Scene& scene) {
    std::string start1 = dirName(path) + "/" + contract::start1::File;
    if (baseName(path) == contract::start1::File)
        return 0;
    auto reference = openScene(start1);
    if (reference->read == ReadStatus::Missing)
        return 0; // nothing to compare with
    if (reference->report.result != LoadResult::Ok) {
        std::printf("  note: %s is refused by the loader; palettes not compared\n", start1.c_str());
        return 0;
    }
    int differing = 0, first = -1;
    for (int i = 0; i < 256; ++i) {
        if (std::memcmp(scene.palette + 3 * i, reference->scene->palette + 3 * i, 3) != 0) {
            if (first < 0)
                first = i;
            ++differing;
        }
    }
    if (differing == 0)
        return 0;
    std::printf("  problem: the palette differs from %s's in %d entries (first: entry %d)\n",
                start1.c_str(), differing, first);
    return 1;
}

} // namespace

int cmdCheck(int /*argc*/, char** argv) {
    std::string path = argv[0];
    auto file = openScene(path);
    if (file->read != ReadStatus::Ok && file->read != ReadStatus::TooLarge)
        return reportRefusal(*file); // as every command does for a file it cannot read
    std::printf("%s:\n", path.c_str());
    int problems = 0;
    if (file->read == ReadStatus::TooLarge) {
        std::printf("  problem: the file is larger than the scene area's %lu bytes\n",
                    (unsigned long)slf::SceneAreaBytes);
        std::printf("1 problem: the game refuses this file\n");
        return 1;
    }
    const std::vector<uint8_t>& bytes = file->bytes;
    checkSceneBytes(bytes.data(), uint32_t(bytes.size()), printProblem, &problems);
    if (problems > 0) {
        std::printf("%d problem%s: the game refuses this file\n", problems,
                    problems == 1 ? "" : "s");
        return 1;
    }
    if (file->report.result != LoadResult::Ok) {
        std::printf("  problem: %s (%s)\n", loaderMessage(file->report.result),
                    file->report.problem);
        return 1;
    }
    NeedsReport needs;
    checkGameValues(*file->scene, needs);
    if (!checkGameNeeds(baseName(path), *file->scene, needs)) {
        std::printf("  note: the game opens no file named %s; only the loader's checks apply\n",
                    baseName(path).c_str());
    }
    for (const std::string& p : needs.problems)
        std::printf("  problem: %s\n", p.c_str());
    for (const std::string& n : needs.notes)
        std::printf("  note: %s\n", n.c_str());
    problems += int(needs.problems.size());
    problems += checkPalette(path, *file->scene);
    if (problems > 0) {
        std::printf("%d problem%s\n", problems, problems == 1 ? "" : "s");
        return 1;
    }
    std::printf("  ok: %zu bytes, %d images, %d sequences\n", bytes.size(), file->scene->imageCount,
                file->scene->sequenceCount);
    return 0;
}

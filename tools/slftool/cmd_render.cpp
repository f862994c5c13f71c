// cmd_render.cpp — `slftool render`: plays one sequence through the game's own sequence player
// and blitters and keeps every step's work buffer, as indexed PNGs and optionally as a GIF.
//
// Each step is the picture the game would show in the view: the scene's background with the
// frame's placements drawn over it. A scene without a background section is rendered over a
// black (index 0) background, since in the game its background is whatever the previous scene
// left in the view.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "gfx/sprite_blit.h"
#include "platform/capture/png_write.h"
#include "scene/sequence_steps.h"
#include "tools/slftool/commands.h"
#include "tools/slftool/gif_write.h"
#include "tools/slftool/scene_file.h"

int cmdRender(int argc, char** argv) {
    const char* path = argv[0];
    long number = 0, dx = 0, dy = 0;
    if (!parseNumber(argv[1], number))
        return WrongArguments;
    std::string outDir = argv[2];
    const char* gifPath = nullptr;
    for (int i = 3; i < argc; ++i) {
        bool last = i + 1 >= argc;
        if (std::strcmp(argv[i], "--dx") == 0 && !last && parseNumber(argv[i + 1], dx)) {
            ++i;
        } else if (std::strcmp(argv[i], "--dy") == 0 && !last && parseNumber(argv[i + 1], dy)) {
            ++i;
        } else if (std::strcmp(argv[i], "--gif") == 0 && !last) {
            gifPath = argv[++i];
        } else {
            return WrongArguments;
        }
    }
    if (dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767) {
        std::fprintf(stderr, "slftool: offsets are 16-bit numbers\n");
        return UsageStatus;
    }

    auto file = openScene(path);
    if (file->report.result != LoadResult::Ok)
        return reportRefusal(*file);
    Scene& scene = *file->scene;
    if (number < 0 || number >= scene.sequenceCount) {
        std::fprintf(stderr, "slftool: %s has no sequence %ld (it has %d)\n", path, number,
                     scene.sequenceCount);
        return 1;
    }
    if (scene.frameCount[number] <= 0) {
        std::printf("sequence %ld has no frames: nothing to render\n", number);
        return 0;
    }
    bool writePngs = outDir != "-";
    if (writePngs) {
        std::error_code error;
        std::filesystem::create_directories(outDir, error);
        if (error) {
            std::fprintf(stderr, "slftool: cannot make %s: %s\n", outDir.c_str(),
                         error.message().c_str());
            return 1;
        }
    }

    uint8_t palette8[768];
    capture::palette6To8(scene.palette, palette8);
    // The GIF grows under a temporary name beside it and takes its name only when whole.
    GifWriter gif;
    std::string gifTemporary;
    bool gifDirect = gifPath && isDeviceOutput(gifPath);
    if (gifPath && gifDirect && !gifBegin(gif, gifPath, WorkWidth, WorkHeight, palette8)) {
        std::fprintf(stderr, "slftool: cannot write %s\n", gifPath);
        return 1;
    }
    if (gifPath && !gifDirect) {
        gifTemporary = writeBeside(gifPath, [](const std::string&) { return true; });
        if (gifTemporary.empty() ||
            !gifBegin(gif, gifTemporary.c_str(), WorkWidth, WorkHeight, palette8)) {
            if (!gifTemporary.empty())
                std::remove(gifTemporary.c_str());
            std::fprintf(stderr, "slftool: cannot write %s\n", gifPath);
            return 1;
        }
    }
    auto dropGif = [&]() {
        if (gif.file)
            gifEnd(gif);
        if (!gifTemporary.empty())
            std::remove(gifTemporary.c_str());
    };

    SequenceSteps steps;
    startSteps(steps, scene, int16_t(number), int16_t(dx), int16_t(dy));
    int step = 0;
    while (!stepsDone(steps)) {
        takeStep(steps);
        const uint8_t* work = steps.work.get();
        if (writePngs) {
            char name[32];
            std::snprintf(name, sizeof name, "/step-%04d.png", step);
            std::string out = outDir + name;
            if (!writeFileVia(out, [&](const std::string& to) {
                    return capture::writeIndexedPng(to.c_str(), WorkWidth, WorkHeight, work,
                                                    palette8);
                })) {
                std::fprintf(stderr, "slftool: cannot write %s\n", out.c_str());
                dropGif();
                return 1;
            }
        }
        if (gifPath)
            gifFrame(gif, work, tickDelayCentiseconds(step));
        std::printf("step %4d: %2d placements", step, steps.player.drawCount);
        if (steps.player.soundRequest)
            std::printf(", sound effect %u", steps.player.soundRequest);
        std::printf("\n");
        ++step;
    }
    if (gifPath &&
        (!gifEnd(gif) || (!gifDirect && std::rename(gifTemporary.c_str(), gifPath) != 0))) {
        if (!gifDirect)
            std::remove(gifTemporary.c_str());
        std::fprintf(stderr, "slftool: cannot write %s\n", gifPath);
        return 1;
    }
    std::printf("%d steps\n", step);
    return 0;
}

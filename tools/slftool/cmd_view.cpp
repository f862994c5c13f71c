// cmd_view.cpp — `slftool view FILE.slf`: plays the scene's sequences in a window at the game's
// pace, 18.2 frames a second, over the scene's background in the view. Left and Right choose the
// sequence, Space restarts it, Esc or closing the window ends.
#include <cstdio>
#include <cstring>
#include <memory>

#include "gfx/sprite_blit.h"
#include "platform/platform.h"
#include "scene/sequence_steps.h"
#include "tools/slftool/commands.h"
#include "tools/slftool/scene_file.h"

namespace {

int viewScene(const char* path) {
    auto file = openScene(path);
    if (file->report.result != LoadResult::Ok)
        return reportRefusal(*file);
    Scene* scene = file->scene.get();
    if (scene->sequenceCount <= 0) {
        std::fprintf(stderr, "slftool: %s has no sequences\n", path);
        return 1;
    }
    SequenceSteps steps;

    if (!platform::init())
        return 1;
    platform::setVideoMode(0x13);
    platform::setDac(0, 256, scene->palette);
    int16_t current = 0;
    bool restart = true;
    for (;;) {
        if (restart) {
            startSteps(steps, *scene, current, 0, 0);
            std::printf("sequence %d: %d frames\n", current, scene->frameCount[current]);
            std::fflush(stdout);
            restart = false;
        }
        uint32_t tick = platform::tickCount();
        takeStep(steps);
        std::memcpy(platform::screen() + ViewOffset, steps.work.get(), WorkBytes);
        if (stepsDone(steps))
            restart = true; // loop the sequence
        while (platform::tickCount() == tick)
            platform::waitForInterrupt();
        while (platform::keyWaiting()) {
            uint8_t c = platform::readKey();
            if (c == 27)
                return 0;
            if (c == ' ')
                restart = true;
            if (c == 0) {
                uint8_t k = platform::readKey();
                if (k == 75 || k == 77) {
                    int n = scene->sequenceCount;
                    current = int16_t((current + (k == 77 ? 1 : n - 1)) % n);
                    restart = true;
                }
            }
        }
    }
}

} // namespace

int cmdView(int /*argc*/, char** argv) {
    int status = 0;
    try {
        status = viewScene(argv[0]);
    } catch (const platform::ProgramExit& e) {
        status = e.status;
    }
    platform::shutdown();
    return status;
}

// sequence_steps.cpp — a sequence stepped on its own into a work buffer, for the tools that show
// a scene's animations outside the game.
#include "scene/sequence_steps.h"

#include <cstring>

#include "gfx/sprite_blit.h"

void startSteps(SequenceSteps& steps, Scene& scene, int16_t sequence, int16_t dx, int16_t dy) {
    if (!steps.work)
        steps.work.reset(new uint8_t[WorkBytes]());
    steps.scene = &scene;
    steps.sequence = sequence;
    steps.player.workBuffer = steps.work.get();
    if (scene.backgroundLength == 0)
        std::memset(scene.background, 0, slf::BackgroundBytes); // behind the file, in its area
    stopAllSequences(steps.player, scene);
    startSequence(steps.player, scene, sequence, dx, dy, 0);
}

void takeStep(SequenceSteps& steps) {
    stepSequences(steps.player, *steps.scene);
}

bool stepsDone(const SequenceSteps& steps) {
    const Scene& scene = *steps.scene;
    int16_t n = steps.sequence;
    // A sequence without frames stays listed in the player and never ends by itself.
    return n < 0 || n >= scene.sequenceCount || scene.frameCount[n] <= 0 ||
           scene.currentFrame[n] == -1;
}

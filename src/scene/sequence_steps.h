// sequence_steps.h — one sequence of a loaded scene played on its own from its first frame, step
// by step, into a work buffer of its own: what the toolkit's render and view and slfgen's
// --render show. The player and the blitters are the game's, so each step is the picture the game
// would put in the view. A scene without a background section is stepped over black (index 0):
// in the game its background is whatever the previous scene left, and here there is none.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/sequence_player.h"

struct SequenceSteps {
    Scene* scene = nullptr;
    int16_t sequence = -1;
    std::unique_ptr<uint8_t[]> work; // the 320 x 133 work buffer, made by the first startSteps
    SequencePlayer player{};
};

// Stops whatever the player shows and starts sequence of scene from its first frame, its
// placements moved by dx, dy. Again on the same steps it starts over, in the same work buffer.
void startSteps(SequenceSteps& steps, Scene& scene, int16_t sequence, int16_t dx, int16_t dy);
// One step of the game's player: the sequence's next frame over the background, in the work
// buffer (the background alone once the sequence has nothing more to show).
void takeStep(SequenceSteps& steps);
// Whether the sequence has nothing more to show: it has shown its last frame, it has no frames,
// or the scene has no such sequence.
bool stepsDone(const SequenceSteps& steps);

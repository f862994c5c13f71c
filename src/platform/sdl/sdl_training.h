// sdl_training.h — what the training display (F9) shows, and the seam it is read through. The
// window knows nothing of the game: the window program registers a provider that fills a view
// from the game's state, read only, each time the window draws the display.
#pragma once

#include <cstdint>

namespace sdl {

struct TrainingView {
    bool inFight;                      // false: the display says there is no fight
    bool space, leftShift, rightShift; // the fight's keys as the game holds them now
    uint32_t frame;                    // fight frames so far
    int16_t sequence;                  // the move playing (the first active sequence), -1 none
    int16_t sequenceFrame;             // frames of it shown
    int16_t sequenceFrames;            // its length in frames
    int16_t rule;                      // the move rule the last frame matched, -1 none
    char ruleText[72];                 // what it asks and does, in the provider's words
    int16_t playerEnergy, opponentEnergy;
};

struct TrainingProvider {
    // Called once, the first time the display is turned on.
    void (*start)();
    // Fills the view; called while the window draws.
    void (*read)(TrainingView& view);
};

void setTrainingProvider(const TrainingProvider& provider);

} // namespace sdl

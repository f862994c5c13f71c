// training.h — the training display (F9): the fight in plain words, or as the game's rules see
// it, for a player learning when a counter lands. It reads the fight's frame records (the trace
// hooks of common/trace.h), never the game's state, and draws into the overlay (overlay.h).
#pragma once

#include <cstddef>

#include "common/trace.h"
#include "platform/port/canvas.h"
#include "platform/port/glyph_font.h"
#include "platform/port/training_words.h"

namespace port {

// What the display shows: the last fight frame's record, and whether a fight runs.
struct TrainingView {
    bool inFight;
    bool haveFrame;
    FightFrameRecord frame;
    Outcome outcome; // the last blow's, while it is recent (a second or two of fight frames)
};

// Starts listening to the fight's frames (the first time the display is turned on). Listening
// changes nothing the game does; a listener already there goes on being told.
void trainingListen();
void trainingForget();
// The view now.
TrainingView trainingView();

// The panel of a view, drawn at the top left of the canvas.
void drawTrainingPanel(Canvas& canvas, const TrainingView& view);
// The panel in plain words (the "keys" level).
void drawTrainingWords(Canvas& canvas, const TrainingView& view, const Settings& settings);
// The panel of the view now, at the level the settings ask for.
void drawTrainingPicture(Canvas& canvas);

// What a rule asks and does, in the display's words: "LS RUN 3 F2-5 50% -> SEQ 7 HIT OPP".
void ruleText(const MoveRuleRecord& rule, char* out, size_t size);

} // namespace port

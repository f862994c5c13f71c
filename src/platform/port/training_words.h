// training_words.h — the training display's plain words (its "keys" level): what the player
// holds, whether the opponent is winding up a blow, and whether the last blow landed or was
// blocked, from the fight's frame records alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/trace.h"
#include "platform/port/settings_model.h"

namespace port {

enum class Outcome : uint8_t { None, Landed, Blocked, Hit };

// Whether the opponent is winding up a blow in this frame.
bool windingUp(const FightFrameRecord& frame);
// What a frame's matched rule says happened to the last blow, if anything.
Outcome outcomeOf(const FightFrameRecord& frame);

constexpr int WordLines = 3;
constexpr size_t WordLineSize = 96;
// The lines in words. outcome: the last blow's, told while it is recent (outcomeShown).
void fightWords(const FightFrameRecord& frame, Outcome outcome, const Settings& s,
                char (&lines)[WordLines][WordLineSize]);

} // namespace port

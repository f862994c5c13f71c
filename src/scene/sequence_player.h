// sequence_player.h — plays a scene's sequences into the work buffer.
//
// The active list holds up to four running sequences, each with its own offsets. Every step
// gathers the placements of each listed sequence's current frame into the draw list, sorts them
// by depth, paints the background and draws the items over it.
#pragma once

#include <cstdint>

#include "scene/scene.h"

constexpr int ActiveSlots = 4;
constexpr int DrawListSize = 32;

struct ActiveSequence {
    int16_t sequence, offsetX, offsetY, offsetDepth;
};

// A placement with its sequence's offsets added (16-bit, wrapping).
struct DrawItem {
    uint32_t image; // position of the Image in the loaded bytes
    int16_t x, y, depth, sizeChange, mirrored;
};

struct SequencePlayer {
    ActiveSequence activeList[ActiveSlots];
    int16_t activeCount;
    uint16_t soundRequest; // the sound effect of the frame shown last; never cleared
    uint8_t* workBuffer;   // 320 x 133
    DrawItem drawList[DrawListSize];
    int16_t drawCount;
};

// Refused without any effect for a number outside the scene's table, a running sequence, or a
// full active list.
void startSequence(SequencePlayer& player, Scene& scene, int16_t number, int16_t offsetX,
                   int16_t offsetY, int16_t offsetDepth);
void stopAllSequences(SequencePlayer& player, Scene& scene);
void stepSequences(SequencePlayer& player, Scene& scene);
void drawItem(const Scene& scene, const DrawItem& item, uint8_t* workBuffer);
// -1 when a lies behind b (smaller depth), otherwise 1. It never reports equality.
int compareDepth(const DrawItem& a, const DrawItem& b);

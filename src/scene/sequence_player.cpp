// sequence_player.cpp — the active list, the draw list and one step of animation.
#include "scene/sequence_player.h"

#include <cstring>

#include "common/trace.h"
#include "gfx/sprite_blit.h"

void startSequence(SequencePlayer& player, Scene& scene, int16_t number, int16_t offsetX,
                   int16_t offsetY, int16_t offsetDepth) {
    if (number < 0 || number >= scene.sequenceCount)
        return;
    if (scene.currentFrame[number] != -1)
        return; // running: its entry keeps its offsets
    if (player.activeCount >= ActiveSlots)
        return; // a fifth sequence has no slot; the game never lists more than one
    traceSequence(number);
    player.activeList[player.activeCount] = ActiveSequence{number, offsetX, offsetY, offsetDepth};
    ++player.activeCount;
    scene.currentFrame[number] = 0;
}

void stopAllSequences(SequencePlayer& player, Scene& scene) {
    for (int i = 0; i < player.activeCount; ++i) {
        int16_t n = player.activeList[i].sequence;
        // Entries left from a previous scene may name sequences this one does not have.
        if (n >= 0 && n < scene.sequenceCount)
            scene.currentFrame[n] = -1;
    }
    player.activeCount = 0;
}

int compareDepth(const DrawItem& a, const DrawItem& b) {
    return a.depth < b.depth ? -1 : 1;
}

void drawItem(const Scene& scene, const DrawItem& item, uint8_t* workBuffer) {
    Image image = imageAt(scene, item.image);
    int16_t s = 255;
    if (item.sizeChange != 0) {
        int32_t q = int32_t(int16_t(image.width())) / item.sizeChange;
        s = int16_t(q); // -32768 / -1 wraps as the 16-bit division would
    }
    if (item.mirrored == 1) {
        if (s > 0) {
            drawEnlargedMirrored(image, item.x, item.y, uint16_t(s), uint16_t(s), workBuffer);
        } else if (s < -1) {
            drawShrunkMirrored(image, item.x, item.y, uint16_t(-s), uint16_t(-s), workBuffer);
        }
    } else {
        if (s > 0) {
            drawEnlarged(image, item.x, item.y, uint16_t(s), uint16_t(s), workBuffer);
        } else if (s < -1) {
            drawShrunk(image, item.x, item.y, uint16_t(-s), uint16_t(-s), workBuffer);
        }
    }
}

void stepSequences(SequencePlayer& player, Scene& scene) {
    player.drawCount = 0;
    for (int i = 0; i < player.activeCount; ++i) {
        ActiveSequence& entry = player.activeList[i];
        int16_t n = entry.sequence;
        if (n < 0 || n >= scene.sequenceCount)
            continue; // left from another scene: nothing to show
        int16_t& current = scene.currentFrame[n];
        if (current >= scene.frameCount[n] || current < 0)
            continue; // a sequence without frames stays listed and is never drawn
        const FrameEntry& frame = scene.frames[scene.sequenceFrames[n] + current];
        player.soundRequest = frame.soundEffect;
        for (int p = 0; p < frame.placementCount; ++p) {
            if (player.drawCount >= DrawListSize)
                break; // a step shows at most 32 placements; the rest are left out
            const Placement& placement = scene.placements[frame.placements + p];
            DrawItem& item = player.drawList[player.drawCount++];
            item.image = placement.image;
            item.x = int16_t(placement.x + entry.offsetX);
            item.y = int16_t(placement.y + entry.offsetY);
            item.depth = int16_t(placement.depth + entry.offsetDepth);
            item.sizeChange = placement.sizeChange;
            item.mirrored = placement.mirrored;
        }
        ++current;
        if (current == scene.frameCount[n]) {
            current = -1;
            for (int j = i; j + 1 < player.activeCount; ++j)
                player.activeList[j] = player.activeList[j + 1];
            --player.activeCount;
            // The walk goes on with the next slot: the entry that moved into this one waits
            // for the next step.
        }
    }
    // Insertion sort on depth: stable, so items of equal depth keep their list order.
    for (int i = 1; i < player.drawCount; ++i) {
        DrawItem item = player.drawList[i];
        int j = i;
        while (j > 0 && compareDepth(item, player.drawList[j - 1]) < 0) {
            player.drawList[j] = player.drawList[j - 1];
            --j;
        }
        player.drawList[j] = item;
    }
    std::memcpy(player.workBuffer, scene.background, WorkBytes);
    for (int i = 0; i < player.drawCount; ++i)
        drawItem(scene, player.drawList[i], player.workBuffer);
}

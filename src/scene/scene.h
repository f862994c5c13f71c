// scene.h — the loaded scene: the file's bytes as read, and the references resolved beside them.
//
// The loader never writes into the loaded bytes: the data section and every Image stay byte for
// byte as in the file, so a stretch of them can be written back at its file position (the
// high-score table of fin.slf is saved that way). Resolved references are held here as positions
// in the loaded bytes or as record indices, each checked against the file before it is kept.
#pragma once

#include <cstdint>

#include "scene/scene_format.h"

// The largest tables a file in the scene area can hold.
constexpr int MaxFrames = slf::SceneAreaBytes / slf::FrameBytes;
constexpr int MaxPlacements = slf::SceneAreaBytes / slf::PlacementBytes;
constexpr int MaxSequences = 65535 / slf::SequenceBytes; // the low 16 bits of the length count
constexpr int MaxImageEntries = 65535 / slf::ImageEntryBytes;

struct Placement {
    uint32_t image; // position of the Image in the loaded bytes
    int16_t x, y, depth, sizeChange, mirrored;
};

struct FrameEntry {
    uint16_t placements; // index of the first Placement record
    uint8_t placementCount;
    uint8_t soundEffect;
};

struct Scene {
    uint8_t* area; // the scene area; the file begins at its first byte
    uint32_t fileLength;
    uint64_t fileDevice, fileInode; // the file read (0, 0 for bytes given), to write back into
    uint32_t paletteLength, backgroundLength, dataLength;
    uint32_t frameTableLength, placementTableLength, sequenceTableLength, imageTableLength;

    const uint8_t* palette;
    uint8_t* background;  // the background section, or a buffer 32 bytes behind the file
    uint32_t dataSection; // position of the data section in the loaded bytes: the offsets' base

    int32_t frameRecords, placementRecords;
    int16_t sequenceCount, imageCount;

    FrameEntry frames[MaxFrames];
    Placement placements[MaxPlacements];
    uint16_t sequenceFrames[MaxSequences]; // index of each sequence's first FrameEntry
    int16_t frameCount[MaxSequences];
    int16_t currentFrame[MaxSequences];     // run-time state: next frame to show, -1 not running
    uint32_t imageEntries[MaxImageEntries]; // position of each ImageEntry's Image
};

enum class LoadResult { Ok, ReadError, NoMemory };

// Why a file was refused, for the toolkit: the first problem the checks found.
struct LoadReport {
    LoadResult result;
    char problem[160];
};

// Reads a scene file into the scene area (slf::SceneAreaBytes) and makes it the scene, with
// every reference checked. On a failure the scene is left empty (no sequences, no images).
LoadReport readScene(Scene& scene, uint8_t* sceneArea, const char* path);
// The same on bytes already in the scene area (the first `length` bytes).
LoadReport resolveScene(Scene& scene, uint8_t* sceneArea, uint32_t length);

// loadScene: readScene, and on a failure the game's own fatal error ("read error" or
// "no memory", exit status 10). The game's, not the format's: it is part of the core
// (scene_load.cpp), where the platform is.
void loadScene(Scene& scene, uint8_t* sceneArea, const char* path);

// The Image of image-table entry n; n must lie below imageCount.
inline Image sceneImage(const Scene& scene, int n) {
    return Image{scene.area + scene.imageEntries[n]};
}
// The same, or none when the scene has no entry n: the screen blits draw nothing for none.
inline Image sceneImageOrNone(const Scene& scene, int n) {
    return n >= 0 && n < scene.imageCount ? sceneImage(scene, n) : Image{nullptr};
}
inline Image imageAt(const Scene& scene, uint32_t position) {
    return Image{scene.area + position};
}

// Where image-table entry n's Image record lies in the file.
inline uint32_t imageFilePosition(const Scene& scene, int n) {
    return scene.imageEntries[n];
}

// scene_check.h — the checks a scene file's bytes must pass before any reference is followed.
#pragma once

#include <cstdint>

// Where the sections lie in the loaded bytes, and how many whole records each table holds.
struct SceneLayout {
    uint64_t palette, background, data, frameTable, placementTable, sequenceTable, imageTable, end;
    uint32_t frameRecords, placementRecords, sequenceRecords, imageRecords;
};

SceneLayout sceneLayout(const uint8_t* bytes);

// Reports every problem of the file's bytes (the header, the sections and every reference) to
// report, one sentence each, and returns how many there were. The length checks of the loader
// itself (file length, the scene area) come first.
using ProblemReport = void (*)(void* context, const char* problem);
int checkSceneBytes(const uint8_t* bytes, uint32_t length, ProblemReport report, void* context);

// A checked reference to a Placement or FrameEntry record, as a record index.
uint32_t placementIndex(const SceneLayout& layout, uint32_t offset);
uint32_t frameIndex(const SceneLayout& layout, uint32_t offset);

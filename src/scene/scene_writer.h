// scene_writer.h — builds the bytes of a scene file: the other half of the format, used by the
// content generator, the toolkit and the tests. Records keep the bytes the game never reads, so
// a file taken apart and written again comes out the same.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/scene_format.h"

struct WriterImageEntry {
    uint8_t unread[16] = {};
    uint32_t image = 0; // offset of the Image from the data section
};

struct WriterPlacement {
    uint32_t image = 0; // offset of the Image from the data section
    int16_t x = 0, y = 0, depth = 0, sizeChange = 0;
    uint8_t unread[2] = {};
    int16_t mirrored = 0;
};

struct WriterFrame {
    int32_t firstPlacement = -1; // record index; -1: use rawPlacements as stored
    uint32_t rawPlacements = 0;
    uint8_t placementCount = 0;
    uint8_t unread5 = 0;
    uint8_t soundEffect = 0;
    uint8_t unread7[2] = {};
};

struct WriterSequence {
    uint8_t unread[16] = {};
    int32_t firstFrame = -1; // record index; -1: use rawFrames as stored
    uint32_t rawFrames = 0;
    int16_t frameCount = 0;
    uint8_t unread22[6] = {};
    int16_t storedCurrentFrame = -1; // the loader ignores it
};

struct SceneWriter {
    uint8_t palette[slf::PaletteBytes] = {};
    std::vector<uint8_t> background; // empty: no background section; otherwise 42,560 bytes
    std::vector<uint8_t> data;       // the data section: Images and anything else
    std::vector<WriterFrame> frames;
    std::vector<WriterPlacement> placements;
    std::vector<WriterSequence> sequences;
    std::vector<WriterImageEntry> images;
    // Bytes behind the last whole record of each table, and behind the image table.
    std::vector<uint8_t> frameSlack, placementSlack, sequenceSlack, imageSlack, trailing;
};

// Appends an Image to the data section; returns its offset from the data section.
uint32_t addImage(SceneWriter& w, uint16_t width, uint16_t height, const uint8_t* pixels);
// Adds an image-table entry for the Image at offset; returns its number.
int addImageEntry(SceneWriter& w, uint32_t imageOffset);
// Appends a frame with its placements; returns the frame's record index.
int addFrame(SceneWriter& w, const std::vector<WriterPlacement>& placements,
             uint8_t soundEffect = 0);
// Adds a sequence of count frames starting at record firstFrame; returns its number.
int addSequence(SceneWriter& w, int32_t firstFrame, int16_t count);

// The whole file.
std::vector<uint8_t> buildScene(const SceneWriter& w);

// scene_format.h — the scene file (.slf) layout: one place for every field position and size,
// used by the loader, the toolkit and the content generator.
//
// All numbers are little-endian. A file is a 32-byte header and seven sections back to back:
// palette, background, data, frame table, placement table, sequence table, image table. Every
// stored offset counts from the first byte of the data section.
#pragma once

#include <cstdint>

#include "common/little_endian.h"
#include "common/scene_contract.h"
#include "gfx/image.h"

namespace slf {

constexpr uint32_t HeaderBytes = 32;
constexpr uint32_t PaletteBytes = 768;
constexpr uint32_t BackgroundBytes = contract::WorkBytes; // a picture of the view
constexpr uint32_t FrameBytes = 9;
constexpr uint32_t PlacementBytes = 16;
constexpr uint32_t SequenceBytes = 30;
constexpr uint32_t ImageEntryBytes = 20;
constexpr uint32_t ImageHeaderBytes = Image::HeaderBytes; // an Image record (gfx/image.h)

// The scene area, and how large a file may be with and without its own background section.
constexpr uint32_t SceneAreaBytes = 284480;
constexpr uint32_t BackgroundGap = 32; // a missing background lives this far behind the file
constexpr uint32_t MaxFileWithoutBackground = SceneAreaBytes - BackgroundGap - BackgroundBytes;

// Header fields (byte offsets).
enum HeaderField : uint32_t {
    FileLength = 0,
    PaletteLength = 4,
    BackgroundLength = 8,
    DataLength = 12,
    FrameTableLength = 16,
    PlacementTableLength = 20,
    SequenceTableLength = 24,
    ImageTableLength = 28,
};

// Field offsets inside the records.
constexpr uint32_t ImageEntryImage = 16;      // uint32 offset of the Image
constexpr uint32_t SequenceFrames = 16;       // uint32 offset of the first FrameEntry
constexpr uint32_t SequenceFrameCount = 20;   // int16
constexpr uint32_t SequenceCurrentFrame = 28; // int16, run-time state, ignored in the file
constexpr uint32_t FramePlacements = 0;       // uint32 offset of the first Placement
constexpr uint32_t FramePlacementCount = 4;   // uint8
constexpr uint32_t FrameSoundEffect = 6;      // uint8
constexpr uint32_t PlacementImage = 0;        // uint32 offset of the Image
constexpr uint32_t PlacementX = 4;            // int16
constexpr uint32_t PlacementY = 6;            // int16
constexpr uint32_t PlacementDepth = 8;        // int16
constexpr uint32_t PlacementSizeChange = 10;  // int16
constexpr uint32_t PlacementMirrored = 14;    // int16

// Fields are read and written byte by byte (common/little_endian.h).
using le::read16;
using le::read32;
using le::readS16;
using le::write16;
using le::write32;

} // namespace slf

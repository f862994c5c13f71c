// scene_check.cpp — every size, offset and count of a scene file checked against its bytes.
//
// A frame refers to whole placement records and a sequence to whole frame records, so their
// offsets must land on a record of the table they reach into, and their counts must end inside
// it. An Image must lie wholly inside the file, header and pixels.
#include "scene/scene_check.h"

#include <cstdio>

#include "scene/scene_format.h"

namespace {

// Decides from the raw bytes whether a scene file can be followed, and turns stored offsets into
// record indexes. checkSceneBytes settles the length and header first, has sceneLayout add up the
// section starts, and only then walks the four tables, because the walk reads bytes that the
// earlier tests proved to be there. Problems go through one Checker, which formats, counts and
// passes them on. placementIndex and frameIndex check nothing themselves, so they may only be
// given offsets that passed.
struct Checker {
    ProblemReport report;
    void* context;
    int problems;

    // The text lives on the stack, so a callback that needs it after returning must copy it.
    // Arguments a format does not use are ignored.
    void problem(const char* fmt, unsigned long a = 0, unsigned long b = 0, unsigned long c = 0) {
        char text[160];
        std::snprintf(text, sizeof text, fmt, a, b, c);
        ++problems;
        if (report)
            report(context, text);
    }
};

// An Image at this offset from the data section lies inside the file.
bool imageFits(const uint8_t* bytes, const SceneLayout& layout, uint64_t length, uint32_t offset) {
    // The sum is 64-bit, so an offset near 4 GiB lands past the end instead of wrapping to a low
    // position.
    uint64_t at = layout.data + offset;
    if (at + slf::ImageHeaderBytes > length)
        return false;
    // Widened before multiplying, because 65535 * 65535 = 4,294,836,225 does not fit a 32-bit int.
    uint64_t pixels = uint64_t(slf::read16(bytes + at)) * slf::read16(bytes + at + 2);
    return at + slf::ImageHeaderBytes + pixels <= length;
}

} // namespace

// Reads nothing but the header, so 32 bytes must be present. The 64-bit sums cannot wrap, which
// keeps end a true value to compare with the file's length.
SceneLayout sceneLayout(const uint8_t* bytes) {
    SceneLayout l{};
    l.palette = slf::HeaderBytes;
    l.background = l.palette + slf::read32(bytes + slf::PaletteLength);
    l.data = l.background + slf::read32(bytes + slf::BackgroundLength);
    l.frameTable = l.data + slf::read32(bytes + slf::DataLength);
    l.placementTable = l.frameTable + slf::read32(bytes + slf::FrameTableLength);
    l.sequenceTable = l.placementTable + slf::read32(bytes + slf::PlacementTableLength);
    l.imageTable = l.sequenceTable + slf::read32(bytes + slf::SequenceTableLength);
    l.end = l.imageTable + slf::read32(bytes + slf::ImageTableLength);
    // The division drops bytes behind the last whole record: a 20-byte frame table gives 2 records
    // and 2 spare bytes.
    l.frameRecords = slf::read32(bytes + slf::FrameTableLength) / slf::FrameBytes;
    l.placementRecords = slf::read32(bytes + slf::PlacementTableLength) / slf::PlacementBytes;
    // Only the low 16 bits of the length count: 65,566 bytes become 30, one record. The result is
    // at most 65535 / 30 = 2184, which fits the loader's int16_t cast.
    l.sequenceRecords =
        (slf::read32(bytes + slf::SequenceTableLength) & 0xFFFF) / slf::SequenceBytes;
    l.imageRecords = (slf::read32(bytes + slf::ImageTableLength) & 0xFFFF) / slf::ImageEntryBytes;
    return l;
}

// With 100 data bytes and an 18-byte frame table, offset 134 gives (134 - 118) / 16 = record 1. An
// offset before the table would wrap in the unsigned subtraction.
uint32_t placementIndex(const SceneLayout& layout, uint32_t offset) {
    return uint32_t((layout.data + offset - layout.placementTable) / slf::PlacementBytes);
}

uint32_t frameIndex(const SceneLayout& layout, uint32_t offset) {
    return uint32_t((layout.data + offset - layout.frameTable) / slf::FrameBytes);
}

int checkSceneBytes(const uint8_t* bytes, uint32_t length, ProblemReport report, void* context) {
    Checker c{report, context, 0};
    if (length > slf::SceneAreaBytes) {
        c.problem("the file is %lu bytes, more than the scene area's %lu", length,
                  slf::SceneAreaBytes);
        return c.problems;
    }
    if (length < slf::HeaderBytes) {
        c.problem("the file is %lu bytes, shorter than its 32-byte header", length);
        return c.problems;
    }
    uint32_t stated = slf::read32(bytes + slf::FileLength);
    if (stated != length)
        c.problem("the header says the file is %lu bytes, but it is %lu", stated, length);
    uint32_t paletteLength = slf::read32(bytes + slf::PaletteLength);
    uint32_t backgroundLength = slf::read32(bytes + slf::BackgroundLength);
    if (backgroundLength == 0 && length > slf::MaxFileWithoutBackground) {
        c.problem("without a background section the file may be at most %lu bytes; it is %lu",
                  slf::MaxFileWithoutBackground, length);
    }
    if (paletteLength != slf::PaletteBytes)
        c.problem("the palette section is %lu bytes, not 768", paletteLength);
    if (backgroundLength != 0 && backgroundLength != slf::BackgroundBytes)
        c.problem("the background section is %lu bytes, neither 0 nor 42560", backgroundLength);
    SceneLayout l = sceneLayout(bytes);
    // Bytes left over behind the last section are accepted; only sections reaching past the file
    // are a problem.
    if (l.end > length) {
        c.problem("the sections add up to %lu bytes, past the file's end at %lu",
                  (unsigned long)l.end, length);
        return c.problems; // the tables cannot be read
    }

    for (uint32_t i = 0; i < l.frameRecords; ++i) {
        const uint8_t* f = bytes + l.frameTable + i * slf::FrameBytes;
        uint32_t count = f[slf::FramePlacementCount];
        if (count == 0)
            continue; // nothing of it is ever followed
        uint64_t at = l.data + slf::read32(f + slf::FramePlacements);
        // The first test must come first, since the subtractions after it would wrap for an offset
        // before the table. A start 32 bytes in is record 2, so 3 placements need at least 5
        // records.
        if (at < l.placementTable || (at - l.placementTable) % slf::PlacementBytes != 0 ||
            (at - l.placementTable) / slf::PlacementBytes + count > l.placementRecords) {
            c.problem("frame %lu: its %lu placements do not lie on whole records of the "
                      "placement table",
                      i, count);
        }
    }
    // Placements that no frame uses are checked too, because the loader resolves the whole table.
    for (uint32_t i = 0; i < l.placementRecords; ++i) {
        const uint8_t* p = bytes + l.placementTable + i * slf::PlacementBytes;
        if (!imageFits(bytes, l, length, slf::read32(p + slf::PlacementImage)))
            c.problem("placement %lu: its image runs past the end of the file", i);
    }
    for (uint32_t i = 0; i < l.sequenceRecords; ++i) {
        const uint8_t* s = bytes + l.sequenceTable + i * slf::SequenceBytes;
        int16_t count = slf::readS16(s + slf::SequenceFrameCount);
        if (count <= 0)
            continue; // a sequence without frames never reads one
        uint64_t at = l.data + slf::read32(s + slf::SequenceFrames);
        if (at < l.frameTable || (at - l.frameTable) % slf::FrameBytes != 0 ||
            (at - l.frameTable) / slf::FrameBytes + uint32_t(count) > l.frameRecords) {
            c.problem("sequence %lu: its %lu frames do not lie on whole records of the frame "
                      "table",
                      i, uint32_t(count));
        }
    }
    for (uint32_t i = 0; i < l.imageRecords; ++i) {
        const uint8_t* e = bytes + l.imageTable + i * slf::ImageEntryBytes;
        if (!imageFits(bytes, l, length, slf::read32(e + slf::ImageEntryImage)))
            c.problem("image %lu: it runs past the end of the file", i);
    }
    return c.problems;
}

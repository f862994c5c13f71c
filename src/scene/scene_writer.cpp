// scene_writer.cpp — lays a SceneWriter out as the bytes of a scene file.
#include "scene/scene_writer.h"

#include <cstring>

// Collects images, frames, placements and sequences in a SceneWriter and lays them out as one
// file. The add functions append and return an offset or index, which the caller passes to later
// calls: an image's offset goes into placements and image entries, a frame's index into a
// sequence. buildScene turns indexes into stored offsets only at the end, when the section lengths
// are known. It does not check the references; checkSceneBytes does that on the finished bytes.
uint32_t addImage(SceneWriter& w, uint16_t width, uint16_t height, const uint8_t* pixels) {
    uint32_t offset = uint32_t(w.data.size());
    w.data.resize(w.data.size() + slf::ImageHeaderBytes + size_t(width) * height);
    // Taken after the resize, which may move the vector's storage. Without pixels the new bytes
    // stay zero.
    uint8_t* p = w.data.data() + offset;
    slf::write16(p, width);
    slf::write16(p + 2, height);
    if (pixels)
        std::memcpy(p + slf::ImageHeaderBytes, pixels, size_t(width) * height);
    return offset;
}

int addImageEntry(SceneWriter& w, uint32_t imageOffset) {
    WriterImageEntry e;
    e.image = imageOffset;
    w.images.push_back(e);
    return int(w.images.size()) - 1;
}

int addFrame(SceneWriter& w, const std::vector<WriterPlacement>& placements, uint8_t soundEffect) {
    WriterFrame f;
    // The index is read before the insert, so it names the first of the new placements.
    f.firstPlacement = int32_t(w.placements.size());
    f.placementCount = uint8_t(placements.size());
    f.soundEffect = soundEffect;
    w.placements.insert(w.placements.end(), placements.begin(), placements.end());
    w.frames.push_back(f);
    return int(w.frames.size()) - 1;
}

// A sequence covers consecutive frame records, so its frames must be added one after another. A
// negative firstFrame makes buildScene store rawFrames, which is 0 here.
int addSequence(SceneWriter& w, int32_t firstFrame, int16_t count) {
    WriterSequence s;
    s.firstFrame = firstFrame;
    s.frameCount = count;
    w.sequences.push_back(s);
    return int(w.sequences.size()) - 1;
}

std::vector<uint8_t> buildScene(const SceneWriter& w) {
    uint32_t paletteLength = slf::PaletteBytes;
    uint32_t backgroundLength = uint32_t(w.background.size());
    uint32_t dataLength = uint32_t(w.data.size());
    uint32_t frameLength = uint32_t(w.frames.size() * slf::FrameBytes + w.frameSlack.size());
    uint32_t placementLength =
        uint32_t(w.placements.size() * slf::PlacementBytes + w.placementSlack.size());
    uint32_t sequenceLength =
        uint32_t(w.sequences.size() * slf::SequenceBytes + w.sequenceSlack.size());
    uint32_t imageLength = uint32_t(w.images.size() * slf::ImageEntryBytes + w.imageSlack.size());
    // Trailing bytes count in the file length but in no section length, so the sections end before
    // the file does.
    uint32_t total = slf::HeaderBytes + paletteLength + backgroundLength + dataLength +
                     frameLength + placementLength + sequenceLength + imageLength +
                     uint32_t(w.trailing.size());

    std::vector<uint8_t> out(total, 0);
    uint8_t* p = out.data();
    slf::write32(p + slf::FileLength, total);
    slf::write32(p + slf::PaletteLength, paletteLength);
    slf::write32(p + slf::BackgroundLength, backgroundLength);
    slf::write32(p + slf::DataLength, dataLength);
    slf::write32(p + slf::FrameTableLength, frameLength);
    slf::write32(p + slf::PlacementTableLength, placementLength);
    slf::write32(p + slf::SequenceTableLength, sequenceLength);
    slf::write32(p + slf::ImageTableLength, imageLength);

    // Skips empty pieces because an empty vector's data() may be null, which memcpy must not be
    // given even for 0 bytes.
    auto put = [&](uint8_t*& at, const uint8_t* bytes, size_t n) {
        if (n)
            std::memcpy(at, bytes, n);
        at += n;
    };
    uint8_t* at = p + slf::HeaderBytes;
    put(at, w.palette, paletteLength);
    put(at, w.background.data(), backgroundLength);
    put(at, w.data.data(), dataLength);

    // Offsets count from the data section, so the placement table starts at dataLength +
    // frameLength, slack included. With 100 data bytes and 21 bytes of frame table, placement 1 is
    // stored as 100 + 21 + 16 = 137.
    for (const WriterFrame& f : w.frames) {
        uint32_t offset =
            f.firstPlacement >= 0
                ? dataLength + frameLength + uint32_t(f.firstPlacement) * slf::PlacementBytes
                : f.rawPlacements;
        slf::write32(at + slf::FramePlacements, offset);
        at[slf::FramePlacementCount] = f.placementCount;
        at[5] = f.unread5;
        at[slf::FrameSoundEffect] = f.soundEffect;
        at[7] = f.unread7[0];
        at[8] = f.unread7[1];
        at += slf::FrameBytes;
    }
    put(at, w.frameSlack.data(), w.frameSlack.size());

    for (const WriterPlacement& pl : w.placements) {
        slf::write32(at + slf::PlacementImage, pl.image);
        // The cast keeps the bit pattern: -5 is written as 65531 and readS16 returns -5.
        slf::write16(at + slf::PlacementX, uint16_t(pl.x));
        slf::write16(at + slf::PlacementY, uint16_t(pl.y));
        slf::write16(at + slf::PlacementDepth, uint16_t(pl.depth));
        slf::write16(at + slf::PlacementSizeChange, uint16_t(pl.sizeChange));
        at[12] = pl.unread[0];
        at[13] = pl.unread[1];
        slf::write16(at + slf::PlacementMirrored, uint16_t(pl.mirrored));
        at += slf::PlacementBytes;
    }
    put(at, w.placementSlack.data(), w.placementSlack.size());

    for (const WriterSequence& s : w.sequences) {
        std::memcpy(at, s.unread, 16);
        // The frame table follows the data directly, so no other length is added: with 100 data
        // bytes, frame 3 is at 100 + 27 = 127.
        uint32_t offset =
            s.firstFrame >= 0 ? dataLength + uint32_t(s.firstFrame) * slf::FrameBytes : s.rawFrames;
        slf::write32(at + slf::SequenceFrames, offset);
        slf::write16(at + slf::SequenceFrameCount, uint16_t(s.frameCount));
        std::memcpy(at + 22, s.unread22, 6);
        slf::write16(at + slf::SequenceCurrentFrame, uint16_t(s.storedCurrentFrame));
        at += slf::SequenceBytes;
    }
    put(at, w.sequenceSlack.data(), w.sequenceSlack.size());

    for (const WriterImageEntry& e : w.images) {
        std::memcpy(at, e.unread, 16);
        // Already an offset from the data section, as addImage returns it, so it needs no
        // conversion.
        slf::write32(at + slf::ImageEntryImage, e.image);
        at += slf::ImageEntryBytes;
    }
    put(at, w.imageSlack.data(), w.imageSlack.size());
    put(at, w.trailing.data(), w.trailing.size());
    return out;
}

// scene_loader.cpp — reads a scene file whole into the scene area and resolves its references.
//
// A scene file comes from outside the program, so every length, offset and count in it is checked
// against the loaded bytes before anything follows it: a file that fails a check is refused with
// "read error", the same as a file that cannot be read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "scene/file_identity.h"
#include "scene/scene.h"
#include "scene/scene_check.h"

namespace {

// Fills a Scene from a file in two stages: readScene brings the bytes into the area, and
// resolveScene checks them and turns their references into indexes and positions. The scene is
// emptied first and its counts are set only after the checks pass, so a refused file leaves no
// sequences, frames or images to follow. The palette and background stay in the area and the Scene
// only points at them, so the area must outlive the Scene's use.
constexpr uint32_t ReadPiece = 61440; // the largest piece one read asks for

// With sequenceCount at 0, stepSequences and stopAllSequences skip entries still listed from an
// earlier scene. The background pointer is set as well, because stepSequences copies from it even
// when it draws nothing.
void emptyScene(Scene& scene, uint8_t* area) {
    scene.area = area;
    scene.fileLength = 0;
    scene.fileDevice = 0;
    scene.fileInode = 0;
    scene.sequenceCount = 0;
    scene.imageCount = 0;
    scene.frameRecords = 0;
    scene.placementRecords = 0;
    scene.palette = area + slf::HeaderBytes;
    scene.background = area + slf::HeaderBytes;
    scene.dataSection = 0;
}

struct FirstProblem {
    char text[160];
    bool any;
};

// Copies the text because the checker's buffer is gone once the call returns. Later problems are
// dropped, so the report names the first one found.
void keepFirst(void* context, const char* problem) {
    auto* first = static_cast<FirstProblem*>(context);
    if (!first->any)
        std::snprintf(first->text, sizeof first->text, "%s", problem);
    first->any = true;
}

LoadReport report(LoadResult result, const char* problem) {
    LoadReport r{result, {}};
    // The problem is passed as an argument and not as the format, so a percent sign in it is
    // printed as it stands.
    std::snprintf(r.problem, sizeof r.problem, "%s", problem);
    return r;
}

} // namespace

// The tests before checkSceneBytes overlap with its own, but they choose the result: a size that
// does not fit is NoMemory, which loadScene words differently from ReadError. Their order matters
// too, as the header may be read only once the length covers it.
LoadReport resolveScene(Scene& scene, uint8_t* area, uint32_t length) {
    emptyScene(scene, area);
    if (length > slf::SceneAreaBytes)
        return report(LoadResult::NoMemory, "the file is larger than the scene area");
    if (length < slf::HeaderBytes)
        return report(LoadResult::ReadError, "the file is shorter than its header");
    if (slf::read32(area + slf::FileLength) != length)
        return report(LoadResult::ReadError, "the stated file length differs from the file's");
    if (slf::read32(area + slf::BackgroundLength) == 0 && length > slf::MaxFileWithoutBackground) {
        return report(LoadResult::NoMemory,
                      "without a background section the file and its background do not fit");
    }
    FirstProblem first{{}, false};
    checkSceneBytes(area, length, keepFirst, &first);
    if (first.any)
        return report(LoadResult::ReadError, first.text);

    scene.fileLength = length;
    scene.paletteLength = slf::read32(area + slf::PaletteLength);
    scene.backgroundLength = slf::read32(area + slf::BackgroundLength);
    scene.dataLength = slf::read32(area + slf::DataLength);
    scene.frameTableLength = slf::read32(area + slf::FrameTableLength);
    scene.placementTableLength = slf::read32(area + slf::PlacementTableLength);
    scene.sequenceTableLength = slf::read32(area + slf::SequenceTableLength);
    scene.imageTableLength = slf::read32(area + slf::ImageTableLength);

    SceneLayout layout = sceneLayout(area);
    scene.palette = area + layout.palette;
    scene.background = area + layout.background;
    scene.dataSection = layout.data;

    // Frames, placements, sequences, images: each record resolved once, in table order.
    scene.frameRecords = int32_t(layout.frameRecords);
    for (uint32_t i = 0; i < layout.frameRecords; ++i) {
        const uint8_t* f = area + layout.frameTable + i * slf::FrameBytes;
        FrameEntry& frame = scene.frames[i];
        frame.placementCount = f[slf::FramePlacementCount];
        frame.soundEffect = f[slf::FrameSoundEffect];
        // The check skips frames without placements, so their stored offset may be anything and
        // must not reach placementIndex. Checked indexes fit 16 bits, since the area holds at most
        // 284480 / 16 = 17,780 placements.
        frame.placements =
            frame.placementCount == 0
                ? 0
                : uint16_t(placementIndex(layout, slf::read32(f + slf::FramePlacements)));
    }
    scene.placementRecords = int32_t(layout.placementRecords);
    for (uint32_t i = 0; i < layout.placementRecords; ++i) {
        const uint8_t* p = area + layout.placementTable + i * slf::PlacementBytes;
        Placement& placement = scene.placements[i];
        // Counted from the start of the area from here on, no longer from the data section: with
        // no background the data starts at 32 + 768 = 800, so a stored 100 becomes 900.
        placement.image = layout.data + slf::read32(p + slf::PlacementImage);
        placement.x = slf::readS16(p + slf::PlacementX);
        placement.y = slf::readS16(p + slf::PlacementY);
        placement.depth = slf::readS16(p + slf::PlacementDepth);
        placement.sizeChange = slf::readS16(p + slf::PlacementSizeChange);
        placement.mirrored = slf::readS16(p + slf::PlacementMirrored);
    }
    scene.sequenceCount = int16_t(layout.sequenceRecords);
    for (uint32_t i = 0; i < layout.sequenceRecords; ++i) {
        const uint8_t* s = area + layout.sequenceTable + i * slf::SequenceBytes;
        int16_t count = slf::readS16(s + slf::SequenceFrameCount);
        scene.frameCount[i] = count;
        // As with frames, a count of zero or less means the offset was never checked, so it is not
        // converted.
        scene.sequenceFrames[i] =
            count > 0 ? uint16_t(frameIndex(layout, slf::read32(s + slf::SequenceFrames))) : 0;
        // -1 marks a sequence as not running; with another value startSequence would take it for
        // running and refuse to start it.
        scene.currentFrame[i] = -1; // whatever the file stored
    }
    scene.imageCount = int16_t(layout.imageRecords);
    for (uint32_t i = 0; i < layout.imageRecords; ++i) {
        const uint8_t* e = area + layout.imageTable + i * slf::ImageEntryBytes;
        scene.imageEntries[i] = layout.data + slf::read32(e + slf::ImageEntryImage);
    }
    // The largest file allowed here just fits: 241,888 + 32 + 42,560 = 284,480, the size of the
    // area.
    if (scene.backgroundLength == 0)
        scene.background = area + slf::HeaderBytes + length; // 32 bytes behind the file's end
    return report(LoadResult::Ok, "");
}

LoadReport readScene(Scene& scene, uint8_t* area, const char* path) {
    emptyScene(scene, area);
    // Never blocks: a FIFO or a device named as a scene file is refused, not waited on.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return report(LoadResult::ReadError, "the file cannot be opened");
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return report(LoadResult::ReadError, "it is not a regular file");
    }
    if (uint64_t(st.st_size) > slf::SceneAreaBytes) {
        ::close(fd);
        return report(LoadResult::NoMemory, "the file is larger than the scene area");
    }
    // readWhole: pieces of at most 61,440 bytes until all are read; a read of nothing fails.
    uint32_t length = uint32_t(st.st_size);
    uint32_t remaining = length;
    uint8_t* to = area;
    while (remaining > 0) {
        size_t ask = remaining < ReadPiece ? remaining : ReadPiece;
        ssize_t got = ::read(fd, to, ask);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(fd);
            return report(LoadResult::ReadError, "the file ended before all of it was read");
        }
        remaining -= uint32_t(got);
        to += got;
    }
    uint64_t device = 0, inode = 0;
    if (!slf::fileIdentity(fd, device, inode))
        device = inode = 0; // no save into it, then
    ::close(fd);
    LoadReport r = resolveScene(scene, area, length);
    if (r.result == LoadResult::Ok) {
        scene.fileDevice = device;
        scene.fileInode = inode;
    }
    return r;
}

// The scene loader: the four failures of the game, the checks on every reference, and the
// resolved scene reading the bytes as the file holds them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"
#include "scene/scene_check.h"
#include "support/platform_skip.h"
#include "support/test_scene.h"

namespace {

// The file most tests here load or spoil: one 8 by 4 image of 7s, one frame, one placement and one
// sequence. The offsets worked out below rest on that shape. From the front come 32 bytes of
// header, 768 of palette, the background and the data section; at the very end stand the single
// sequence record and then the single image entry. Adding a record or trailing bytes here would
// make the patches hit other fields.
std::vector<uint8_t> validFile() {
    return buildScene(oneImageScene(8, 4, 7));
}

// Patches a little-endian 32-bit field of the file bytes.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    slf::write32(b.data() + at, v);
}

TEST(SceneLoader, ResolvesAValidFile) {
    auto s = loadBytes(validFile());
    ASSERT_EQ(s->report.result, LoadResult::Ok) << s->report.problem;
    const Scene& scene = *s->scene;
    EXPECT_EQ(scene.sequenceCount, 1);
    EXPECT_EQ(scene.imageCount, 1);
    // No frame is current after loading, hence -1 and not 0, which would be a valid frame index.
    EXPECT_EQ(scene.currentFrame[0], -1);
    Image img = sceneImage(scene, 0);
    EXPECT_EQ(img.width(), 8);
    EXPECT_EQ(img.height(), 4);
    EXPECT_EQ(img.pixels()[0], 7);
    EXPECT_EQ(scene.palette[5], 5);
    // Follows the whole chain by index: sequence 0 to its first frame, that frame to its first
    // placement, and the placement to its image, which must be the position that image table entry
    // 0 leads to.
    EXPECT_EQ(scene.placements[scene.frames[scene.sequenceFrames[0]].placements].image,
              imageFilePosition(scene, 0));
}

TEST(SceneLoader, KeepsTheLoadedBytesAsRead) {
    std::vector<uint8_t> bytes = validFile();
    // A stored currentFrame and every offset stay in the bytes; the state is held beside them.
    uint32_t seqTable = uint32_t(bytes.size()) - slf::ImageEntryBytes - slf::SequenceBytes;
    // 3 differs from the -1 expected below, so the test would notice a loader that took the stored
    // value as its state or wrote its own state back into the file bytes.
    slf::write16(bytes.data() + seqTable + slf::SequenceCurrentFrame, 3);
    auto s = loadBytes(bytes);
    ASSERT_EQ(s->report.result, LoadResult::Ok);
    EXPECT_EQ(s->scene->currentFrame[0], -1);
    EXPECT_EQ(0, std::memcmp(s->area.get(), bytes.data(), bytes.size()));
}

TEST(SceneLoader, SharedRecordsAreResolvedOnce) {
    SceneWriter w = oneImageScene(4, 4, 1);
    addSequence(w, 0, 1); // a second sequence on the same frame record
    auto s = loadBytes(buildScene(w));
    ASSERT_EQ(s->report.result, LoadResult::Ok);
    EXPECT_EQ(s->scene->sequenceFrames[0], s->scene->sequenceFrames[1]);
}

TEST(SceneLoader, CountsOnlyWholeRecordsAndTheLow16BitsOfTableLengths) {
    SceneWriter w = oneImageScene(4, 4, 1);
    // Neither slack makes up a whole record (a frame record takes 9 bytes, the slack 4), so both
    // counts must stay 1, and the leftover bytes must not get the file refused.
    w.frameSlack = {1, 2, 3, 4};
    w.placementSlack = {9, 9, 9};
    auto s = loadBytes(buildScene(w));
    ASSERT_EQ(s->report.result, LoadResult::Ok) << s->report.problem;
    EXPECT_EQ(s->scene->frameRecords, 1);
    EXPECT_EQ(s->scene->placementRecords, 1);

    // A sequence table length of 65,536 + 30 counts one record of its low 16 bits.
    SceneLayout l = sceneLayout(buildScene(oneImageScene(4, 4, 1)).data());
    EXPECT_EQ(l.sequenceRecords, 1u);
    std::vector<uint8_t> b(64, 0);
    put32(b, slf::SequenceTableLength, 65536 + 30);
    EXPECT_EQ(sceneLayout(b.data()).sequenceRecords, 1u);
}

TEST(SceneLoader, SceneWithoutBackgroundGetsABufferBehindTheFile) {
    auto s = loadBytes(buildScene(oneImageScene(4, 4, 1, false)));
    ASSERT_EQ(s->report.result, LoadResult::Ok);
    EXPECT_EQ(s->scene->background, s->area.get() + 32 + s->scene->fileLength);
}

TEST(SceneLoader, SizeLimits) {
    // Exactly the scene area with a background section loads; one byte more is "no memory".
    SceneWriter w = oneImageScene(4, 4, 1);
    // Measured while trailing is still empty, so the padding brings the file to exactly the limit.
    size_t base = buildScene(w).size();
    w.trailing.assign(slf::SceneAreaBytes - base, 0);
    auto fits = loadBytes(buildScene(w));
    EXPECT_EQ(fits->report.result, LoadResult::Ok) << fits->report.problem;
    w.trailing.push_back(0);
    TempFile big(buildScene(w));
    auto s = std::make_unique<LoadedScene>();
    EXPECT_EQ(readScene(*s->scene, s->area.get(), big.path.c_str()).result, LoadResult::NoMemory);

    // Without a background: 241,888 bytes fit, one more does not.
    SceneWriter nb = oneImageScene(4, 4, 1, false);
    size_t nbBase = buildScene(nb).size();
    nb.trailing.assign(slf::MaxFileWithoutBackground - nbBase, 0);
    EXPECT_EQ(loadBytes(buildScene(nb))->report.result, LoadResult::Ok);
    nb.trailing.push_back(0);
    EXPECT_EQ(loadBytes(buildScene(nb))->report.result, LoadResult::NoMemory);
}

// The spoilers are plain function pointers, so the lambdas in the table must stay without
// captures; each works out its offsets from the bytes it is given.
struct BadFile {
    const char* name;
    void (*spoil)(std::vector<uint8_t>&);
};

// Each case spoils a fresh valid file in one way, so a refusal can be put down to that one fault
// and not to what an earlier case left behind.
TEST(SceneLoader, RefusesEveryBadReferenceWithReadError) {
    const BadFile cases[] = {
        {"stated length one short",
         [](std::vector<uint8_t>& b) { put32(b, 0, uint32_t(b.size() - 1)); }},
        {"stated length one long",
         [](std::vector<uint8_t>& b) { put32(b, 0, uint32_t(b.size() + 1)); }},
        {"shorter than the header",
         [](std::vector<uint8_t>& b) {
             b.resize(20);
             // The stated length is made to agree with the 20 bytes left; otherwise the file would
             // be refused for the mismatch, as in the two cases above.
             put32(b, 0, 20);
         }},
        {"sections past the end",
         [](std::vector<uint8_t>& b) {
             // Only the data length grows. The sections filled the file exactly, so together they
             // now need 100 bytes more than it has.
             put32(b, slf::DataLength, slf::read32(b.data() + slf::DataLength) + 100);
         }},
        {"palette not 768", [](std::vector<uint8_t>& b) { put32(b, slf::PaletteLength, 700); }},
        {"image pixels past the file",
         [](std::vector<uint8_t>& b) {
             size_t img = 32 + 768 + slf::BackgroundBytes;
             slf::write16(b.data() + img + 2, 60000);
         }},
        {"image entry offset past the file",
         [](std::vector<uint8_t>& b) { put32(b, b.size() - 4, 0x7FFFFFF0); }},
        {"placement image past the file",
         [](std::vector<uint8_t>& b) {
             size_t data = 32 + 768 + slf::BackgroundBytes;
             // The 9 steps over the only frame record, to the first placement, whose first field
             // is its image reference.
             size_t placements = data + slf::read32(b.data() + slf::DataLength) + 9;
             // The largest 32-bit value: a check that added a base to it in 32 bits would wrap
             // round to a small position and let it pass.
             put32(b, placements, 0xFFFFFFFF);
         }},
        {"frame placements run past the table",
         [](std::vector<uint8_t>& b) {
             size_t frames =
                 32 + 768 + slf::BackgroundBytes + slf::read32(b.data() + slf::DataLength);
             // The table holds one placement, so a count of 2 reaches one record too far although
             // the start is right.
             b[frames + slf::FramePlacementCount] = 2;
         }},
        {"frame placements between records",
         [](std::vector<uint8_t>& b) {
             size_t frames =
                 32 + 768 + slf::BackgroundBytes + slf::read32(b.data() + slf::DataLength);
             // Three bytes on from a record's start, the reference no longer falls on a record
             // boundary.
             put32(b, frames, slf::read32(b.data() + frames) + 3);
         }},
        {"sequence frames run past the table",
         [](std::vector<uint8_t>& b) {
             size_t seq = b.size() - slf::ImageEntryBytes - slf::SequenceBytes;
             slf::write16(b.data() + seq + slf::SequenceFrameCount, 5);
         }},
        {"sequence frames before the table",
         [](std::vector<uint8_t>& b) {
             size_t seq = b.size() - slf::ImageEntryBytes - slf::SequenceBytes;
             put32(b, seq + slf::SequenceFrames, 0);
         }},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = validFile();
        c.spoil(bytes);
        auto s = loadBytes(bytes);
        EXPECT_EQ(s->report.result, LoadResult::ReadError);
        EXPECT_EQ(s->scene->sequenceCount, 0); // nothing of a refused file is left to follow
        EXPECT_EQ(s->scene->imageCount, 0);
    }
}

// Two faults that do not depend on each other must give a count of 2: the checker goes on after
// the first one, and neither is counted twice.
TEST(SceneLoader, CheckerReportsEveryProblem) {
    std::vector<uint8_t> bytes = validFile();
    put32(bytes, bytes.size() - 4, 0x7FFFFFF0); // the image entry
    size_t seq = bytes.size() - slf::ImageEntryBytes - slf::SequenceBytes;
    slf::write16(bytes.data() + seq + slf::SequenceFrameCount, 5);
    int n = checkSceneBytes(bytes.data(), uint32_t(bytes.size()), nullptr, nullptr);
    EXPECT_EQ(n, 2);
}

TEST(SceneLoader, FramelessSequencesAndEmptyFramesFollowNothing) {
    SceneWriter w = oneImageScene(4, 4, 1);
    WriterSequence s;
    s.rawFrames = 0xDEADBEEF; // never followed: the sequence has no frames
    s.frameCount = 0;
    // The frameless sequence is still a record of the table, so the count below is 2.
    w.sequences.push_back(s);
    WriterFrame f;
    f.rawPlacements = 0xFFFFFFFF;
    f.placementCount = 0;
    w.frames.push_back(f);
    auto loaded = loadBytes(buildScene(w));
    EXPECT_EQ(loaded->report.result, LoadResult::Ok) << loaded->report.problem;
    EXPECT_EQ(loaded->scene->sequenceCount, 2);
}

// The fatal path as the game meets it: message on standard output, exit status 10.
TEST(SceneLoader, LoadSceneEndsTheProgramWithTheGamesMessages) {
    SKIP_ON_WINDOWS(NO_FIFOS);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool create;
        int status;
        const char* message;
        // Special cases leave create false, so the FIFO or folder is made at the unused ".absent"
        // path.
        char special = 0; // 'p': a FIFO with no writer, 'd': a folder, in place of the file
    };
    std::vector<uint8_t> shortFile = validFile();
    // The header still states the full length, so the file ends 10 bytes before it should.
    shortFile.resize(shortFile.size() - 10);
    SceneWriter huge = oneImageScene(4, 4, 1);
    huge.trailing.assign(slf::SceneAreaBytes, 0);
    const Case cases[] = {
        {"missing", {}, false, 10, "read error"},
        {"short", shortFile, true, 10, "read error"},
        {"too long", buildScene(huge), true, 10, "no memory"},
        {"a FIFO", {}, false, 10, "read error", 'p'},
        {"a folder", {}, false, 10, "read error", 'd'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(c.bytes);
        std::string path = c.create ? file.path : file.path + ".absent";
        if (c.special == 'p') {
            // Opening a FIFO for reading normally blocks until a writer comes, so a loader that
            // simply opened the path would hang here.
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        }
        if (c.special == 'd') {
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        }
        auto s = std::make_unique<LoadedScene>();
        testing::internal::CaptureStdout();
        // Stays -1 if loadScene returns instead of throwing, which then fails the status check.
        int status = -1;
        try {
            loadScene(*s->scene, s->area.get(), path.c_str());
        } catch (const platform::ProgramExit& e) {
            status = e.status;
        }
        // Read after the catch, so the capture ends on the throwing path too. The comparison is
        // exact: a newline after the message would fail.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(status, c.status);
        if (c.special == 'p')
            unlink(path.c_str());
        if (c.special == 'd')
            rmdir(path.c_str());
    }
}

// Each load has its own scene and area, so equal bytes show that the first reading left the file
// as it was.
TEST(SceneLoader, ReadsTheSameSceneTwice) {
    TempFile file(validFile());
    auto a = std::make_unique<LoadedScene>();
    auto b = std::make_unique<LoadedScene>();
    ASSERT_EQ(readScene(*a->scene, a->area.get(), file.path.c_str()).result, LoadResult::Ok);
    ASSERT_EQ(readScene(*b->scene, b->area.get(), file.path.c_str()).result, LoadResult::Ok);
    EXPECT_EQ(0, std::memcmp(a->area.get(), b->area.get(), a->scene->fileLength));
}

} // namespace

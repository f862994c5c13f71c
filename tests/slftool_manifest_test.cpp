// slftool_manifest_test.cpp — extract then build gives the same file, byte for byte, for plain
// scenes, for scenes full of odd corners (bytes between pictures, references that are not record
// indices, shared and unused records, table slack) and for the game's own files; and an edited
// picture moves everything behind it with the references following.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/scene_contract.h"
#include "platform/capture/png_write.h"
#include "scene/scene_writer.h"
#include "slftool_test_support.h"
#include "support/test_scene.h"

namespace {

void roundTrip(const std::vector<uint8_t>& original, const std::string& what) {
    TempDir dir;
    std::string source = dir.file("in.slf"), folder = dir.file("parts"),
                rebuilt = dir.file("out.slf");
    writeFile(source, original);
    ToolRun extract = runSlftool({"extract", source, folder});
    ASSERT_EQ(extract.status, 0) << what << ": " << extract.output;
    ToolRun build = runSlftool({"build", folder, rebuilt});
    ASSERT_EQ(build.status, 0) << what << ": " << build.output;
    std::vector<uint8_t> again = readFile(rebuilt);
    ASSERT_EQ(again.size(), original.size()) << what;
    for (size_t i = 0; i < again.size(); ++i)
        ASSERT_EQ(again[i], original[i]) << what << ": first difference at byte " << i;
}

// A scene that uses every corner the format allows and the loader accepts.
std::vector<uint8_t> oddScene(bool background) {
    SceneWriter w;
    for (int i = 0; i < 768; ++i)
        w.palette[i] = uint8_t((i * 5) % 64);
    w.palette[5] = 200; // a byte the palette never uses: kept as it is
    if (background) {
        w.background.resize(slf::BackgroundBytes);
        for (size_t i = 0; i < w.background.size(); ++i)
            w.background[i] = uint8_t(i * 31 / 7);
    }
    w.data = {1, 2, 3}; // bytes before the first picture
    std::vector<uint8_t> pixels(40 * 30);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i % 251);
    const uint8_t twoByThree[4] = {2, 0, 3, 0}; // read as an Image header 8 bytes into the record
    std::memcpy(&pixels[4], twoByThree, 4);
    uint32_t big = addImage(w, 40, 30, pixels.data());
    w.data.resize(w.data.size() + 2000, 0xAB); // a long run between pictures: goes to a file
    uint32_t small = addImage(w, 3, 2, pixels.data());
    uint32_t empty = addImage(w, 7, 0, nullptr);
    uint32_t inside = big + 8; // an Image record that overlaps the big one: kept as an offset
    w.data.push_back(9);       // a byte at the end of the data section
    int e0 = addImageEntry(w, big);
    addImageEntry(w, small);
    addImageEntry(w, big); // two entries sharing one record
    addImageEntry(w, inside);
    addImageEntry(w, empty);
    std::memcpy(w.images[size_t(e0)].unread, "PANEL", 5);
    w.images[1].unread[15] = 0xFF;

    WriterPlacement a, b, c;
    a.image = big, a.x = -5, a.y = 140, a.depth = -3, a.sizeChange = 20, a.mirrored = 1;
    b.image = small, b.x = 300, b.depth = 7, b.mirrored = 2, b.unread[1] = 0x55;
    c.image = inside, c.sizeChange = -10;
    int spare = addFrame(w, {c}); // a frame no sequence uses, first in the table
    int f0 = addFrame(w, {a, b}, 4);
    addFrame(w, {}, 0); // a frame without placements
    int f2 = addFrame(w, {b, c, a}, 13);
    w.frames[size_t(f2)].unread5 = 7;
    w.frames[size_t(f2)].unread7[0] = 1;
    WriterFrame shared; // a frame that shows placements of another frame
    shared.firstPlacement = w.frames[size_t(f0)].firstPlacement;
    shared.placementCount = 2;
    w.frames.push_back(shared);
    WriterFrame raw; // an empty frame with an offset that is no record position
    raw.rawPlacements = 12345;
    w.frames.push_back(raw);
    (void)spare;

    int s0 = addSequence(w, f0, 3);
    std::memcpy(w.sequences[size_t(s0)].unread, "OPENING", 7);
    w.sequences[size_t(s0)].unread22[2] = 0x42;
    addSequence(w, f0, 2);          // shares the frames of sequence 0
    addSequence(w, 0, 0);           // no frames
    int s3 = addSequence(w, -1, 0); // no frames, offset as stored
    w.sequences[size_t(s3)].rawFrames = 0xDEADBEEF;
    w.sequences[size_t(s3)].storedCurrentFrame = 5;
    addSequence(w, spare, -2); // a negative count: never played
    w.placements.push_back(a); // a placement no frame uses
    w.frameSlack = {1, 2};
    w.placementSlack = {3};
    w.sequenceSlack = {4, 5, 6};
    w.imageSlack = {7, 8, 9, 10};
    w.trailing = {0xEE, 0xFF};
    return buildScene(w);
}

// One sequence of three frames, the second without placements, and a placement no frame uses
// lying between the first frame's and the third's: extract writes it as a spare place inside
// the sequence.
std::vector<uint8_t> spareBetweenFrames() {
    SceneWriter w;
    w.background.assign(slf::BackgroundBytes, 0);
    std::vector<uint8_t> pixels(16, 1);
    uint32_t img = addImage(w, 4, 4, pixels.data());
    addImageEntry(w, img);
    WriterPlacement p;
    p.image = img;
    w.placements = {p, p, p};
    w.placements[1].x = 9;
    WriterFrame first, empty, last;
    first.firstPlacement = 0, first.placementCount = 1;
    empty.firstPlacement = 1, empty.placementCount = 0;
    last.firstPlacement = 2, last.placementCount = 1;
    w.frames = {first, empty, last};
    addSequence(w, 0, 3);
    addSequence(w, 1, 2);
    return buildScene(w);
}

// Numbers the loader takes but the game has no use for: a colour above 63, effect 200.
std::vector<uint8_t> unmeantNumbers() {
    SceneWriter w = oneImageScene(4, 4, 1);
    w.palette[7] = 64;
    w.frames[0].soundEffect = 200;
    return buildScene(w);
}

} // namespace

TEST(SlftoolManifest, ExtractThenBuildGivesTheSameFile) {
    REQUIRE_SLFTOOL();
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> make;
    };
    const Case cases[] = {
        {"one image", [] { return buildScene(oneImageScene(16, 9, 5)); }},
        {"one image, no background", [] { return buildScene(oneImageScene(16, 9, 5, false)); }},
        {"odd corners", [] { return oddScene(true); }},
        {"odd corners, no background", [] { return oddScene(false); }},
        {"start1 stand-in", [] { return fixtureScene(FixtureKind::Start1); }},
        {"fight stand-in", [] { return fixtureScene(FixtureKind::Fight); }},
        {"finale stand-in", [] { return fixtureScene(FixtureKind::Finale); }},
        {"a spare place between two frames of a sequence", spareBetweenFrames},
        {"a colour above 63 and an effect above 13", unmeantNumbers},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.make();
        ASSERT_EQ(loadBytes(bytes)->report.result, LoadResult::Ok)
            << c.what << ": " << loadBytes(bytes)->report.problem;
        roundTrip(bytes, c.what);
    }
}

TEST(SlftoolManifest, GeneratedGameFilesRoundTrip) {
    REQUIRE_SLFTOOL();
    int found = 0;
    for (const char* name : contract::SceneFiles) {
        std::vector<uint8_t> bytes = readFile(std::string(SHIFTFIGHT_BUILD_DIR) + "/data/" + name);
        if (bytes.empty())
            continue;
        ++found;
        roundTrip(bytes, name);
    }
    if (found == 0)
        GTEST_SKIP() << "no generated scene files in " << SHIFTFIGHT_BUILD_DIR << "/data";
}

TEST(SlftoolManifest, AResizedPictureMovesWhatFollowsAndReferencesFollow) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    writeFile(dir.file("in.slf"), oddScene(true));
    ASSERT_EQ(runSlftool({"extract", dir.file("in.slf"), dir.file("parts")}).status, 0);
    // Picture 1 is the 3 x 2 one, behind the 40 x 30 one: make it 5 x 4 of colour 77.
    std::vector<uint8_t> pixels(5 * 4, 77);
    uint8_t palette8[768] = {};
    ASSERT_TRUE(capture::writeIndexedPng(dir.file("parts/picture-001.png").c_str(), 5, 4,
                                         pixels.data(), palette8));
    ToolRun build = runSlftool({"build", dir.file("parts"), dir.file("out.slf")});
    ASSERT_EQ(build.status, 0) << build.output;
    // Its PNG palette is black, not the scene's: the indices count, and the build says so.
    EXPECT_TRUE(build.has("picture-001.png: index 77 shows another colour")) << build.output;
    auto edited = loadBytes(readFile(dir.file("out.slf")));
    ASSERT_EQ(edited->report.result, LoadResult::Ok) << edited->report.problem;
    const Scene& s = *edited->scene;
    ASSERT_EQ(s.imageCount, 5);
    Image small = sceneImage(s, 1);
    EXPECT_EQ(small.width(), 5);
    EXPECT_EQ(small.height(), 4);
    EXPECT_EQ(small.pixels()[19], 77);
    EXPECT_EQ(sceneImage(s, 2).record, sceneImage(s, 0).record); // the shared entry still shares
    Image empty = sceneImage(s, 4); // moved on by the 14 bytes the small picture grew
    EXPECT_EQ(empty.record, small.record + 4 + 20);
    EXPECT_EQ(empty.width(), 7);
    // The first frame of sequence 0 still places the big picture, then the small one.
    const FrameEntry& f = s.frames[s.sequenceFrames[0]];
    ASSERT_EQ(f.placementCount, 2);
    EXPECT_EQ(s.placements[f.placements].image, uint32_t(sceneImage(s, 0).record - s.area));
    EXPECT_EQ(s.placements[f.placements + 1].image, uint32_t(small.record - s.area));
    EXPECT_EQ(edited->scene->fileLength, readFile(dir.file("in.slf")).size() + 14);
}

TEST(SlftoolManifest, BuildRefusesBadManifests) {
    REQUIRE_SLFTOOL();
    struct Case {
        const char* what;
        const char* edit; // appended to a valid manifest
        const char* message;
    };
    const Case cases[] = {
        {"a path out of the folder", "picture 99 file ../in.slf\n", "not a plain file name"},
        {"an unknown picture", "image 5 picture 42\n", "no picture 42"},
        {"a sequence out of order", "sequence 9\n", "not 9"},
        {"an unknown line", "sprite 3\n", "unknown line"},
        {"a frame the loader refuses", "sequence 5 frames 500 2\n", "refuse"},
        {"a colour above 63", "colour 3 64 0 0\n", "from 0 to 63"},
        {"an effect above 13", "frame sound 14\n", "from 0 to 13"},
        {"a picture that is not there", "picture 99 file nothere.png\n", "nothere.png is missing"},
        {"a byte run that is not there", "bytes file nothere.bin\n", "nothere.bin is missing"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("in.slf"), oddScene(false));
        ASSERT_EQ(runSlftool({"extract", dir.file("in.slf"), dir.file("parts")}).status, 0);
        std::vector<uint8_t> manifest = readFile(dir.file("parts/manifest.txt"));
        manifest.insert(manifest.end(), c.edit, c.edit + std::strlen(c.edit));
        writeFile(dir.file("parts/manifest.txt"), manifest);
        ToolRun build = runSlftool({"build", dir.file("parts"), dir.file("out.slf")});
        EXPECT_NE(build.status, 0) << c.what;
        EXPECT_TRUE(build.has(c.message)) << c.what << ": " << build.output;
        EXPECT_TRUE(readFile(dir.file("out.slf")).empty()) << c.what << ": nothing written";
    }
}

TEST(SlftoolManifest, ExtractRefusesAFileTheGameRefuses) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    std::vector<uint8_t> bytes = buildScene(oneImageScene(4, 4, 1));
    bytes.push_back(0); // one byte more than the header says
    writeFile(dir.file("in.slf"), bytes);
    ToolRun run = runSlftool({"extract", dir.file("in.slf"), dir.file("parts")});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.has("refuses")) << run.output;
}

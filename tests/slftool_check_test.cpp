// slftool_check_test.cpp — `check` and `info` on the game's stand-in scenes and on broken ones:
// the stand-ins pass, and each kind of fault is named and makes the exit status non-zero.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/scene_contract.h"
#include "scene/scene_check.h"
#include "scene/scene_writer.h"
#include "slftool_test_support.h"
#include "support/finale_variants.h"

namespace {

namespace start1 = contract::start1;
namespace fight = contract::fight;
namespace fin = contract::fin;

// A stand-in scene with one image replaced by a solid one of the given size.
std::vector<uint8_t> withImageSize(FixtureKind kind, int number, uint16_t w, uint16_t h) {
    // Point the image-table entry at a new Image appended behind the tables.
    std::vector<uint8_t> bytes = fixtureScene(kind);
    // Four header bytes, width then height, come before one byte per pixel. An 80 by 20 image is 4
    // + 1600 bytes; the fill value 1 also lands in the header until the two writes below replace
    // it.
    std::vector<uint8_t> image(4 + size_t(w) * h, 1);
    slf::write16(image.data(), w);
    slf::write16(image.data() + 2, h);
    SceneLayout l = sceneLayout(bytes.data());
    // Image offsets count from the start of the data section, not of the file. This one has to be
    // taken before the insert, while the end of the file is still where the new image will start.
    uint32_t offset = uint32_t(bytes.size() - l.data);
    bytes.insert(bytes.end(), image.begin(), image.end());
    // Only the lookup by number moves to the new image. The old pixels stay in the file, and
    // placements, which hold image offsets of their own, still draw them. The pointer is fetched
    // again because the insert may have moved the buffer.
    slf::write32(bytes.data() + l.imageTable + number * slf::ImageEntryBytes + slf::ImageEntryImage,
                 offset);
    // The first header field holds the file's length and must follow the append, or the length
    // would be a second fault beside the image size.
    slf::write32(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

// A stand-in scene with its last sequences cut off the table.
std::vector<uint8_t> withSequences(FixtureKind kind, int count) {
    std::vector<uint8_t> bytes = fixtureScene(kind);
    SceneLayout l = sceneLayout(bytes.data());
    // count must not exceed the number of records. The fight scene has 14 sequences, so keeping 13
    // cuts one record, and sequence 13 is the first one missing.
    uint32_t cut = (l.sequenceRecords - count) * slf::SequenceBytes;
    // The image table starts right where the sequence table ends, so the bytes just before it are
    // the last sequences. The image table slides down by the cut, and the shorter table length
    // written next lets it be found there.
    bytes.erase(bytes.begin() + long(l.imageTable - cut), bytes.begin() + long(l.imageTable));
    slf::write32(bytes.data() + slf::SequenceTableLength, count * slf::SequenceBytes);
    slf::write32(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

// A stand-in scene with one sequence's frame count replaced.
std::vector<uint8_t> withFrameCount(FixtureKind kind, int sequence, int16_t count) {
    std::vector<uint8_t> bytes = fixtureScene(kind);
    SceneLayout l = sceneLayout(bytes.data());
    // The record itself stays in the table, so the sequence exists but has nothing to show. A
    // count of -1 is stored as 0xFFFF and must be read back as signed to be seen as negative.
    slf::write16(bytes.data() + l.sequenceTable + sequence * slf::SequenceBytes +
                     slf::SequenceFrameCount,
                 uint16_t(count));
    return bytes;
}

// A stand-in scene grown by trailing bytes to the given length.
std::vector<uint8_t> grownTo(FixtureKind kind, size_t length) {
    std::vector<uint8_t> bytes = fixtureScene(kind);
    bytes.resize(length, 0);
    // With the length field in step with the padding, size is the only thing wrong with the file.
    slf::write32(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

} // namespace

// The other tests here break one of these scenes on purpose; their findings mean something only
// while the unbroken scenes give status 0.
TEST(SlftoolCheck, TheStandInScenesPass) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    writeFixtureFiles(dir.path);
    for (const char* name : contract::SceneFiles) {
        ToolRun run = runSlftool({"check", dir.file(name)});
        EXPECT_EQ(run.status, 0) << name << ": " << run.output;
    }
}

TEST(SlftoolCheck, FindsWhatTheGameCannotUse) {
    REQUIRE_SLFTOOL();
    struct Case {
        const char* what;
        const char* name;
        std::function<std::vector<uint8_t>()> make;
        // Part of the expected output. Status 1 alone would also be met by a complaint about
        // something else.
        const char* message;
    };
    // Many sizes lie just past a limit. Gaps 9 wide end at 178 + 16 * 9 = 322, beyond a 320-pixel
    // screen, while 8 wide end at 306, so the next case uses 8 and fails by height alone. Digits
    // 21 high at y 180 reach 201 of 200 rows, and a 50 by 1 score image is one pixel short of 51.
    const Case cases[] = {
        {"a file with a background larger than the scene area", "drn.slf",
         [] { return grownTo(FixtureKind::Fight, slf::SceneAreaBytes + 1); }, "scene area"},
        {"a file without a background too large for its background", "fin.slf",
         [] { return grownTo(FixtureKind::Finale, slf::MaxFileWithoutBackground + 1); },
         "at most 241888"},
        {"a fight without its defeat", "rck.slf",
         [] { return withSequences(FixtureKind::Fight, fight::DefeatSequence); },
         "sequence 13 (the defeat) is missing"},
        {"a finale without the closing for opponent 2", "fin.slf",
         [] { return withSequences(FixtureKind::Finale, fin::AgainSequences[2]); }, "sequence 3"},
        {"a scroll without frames, which the game would wait on for ever", "start1.slf",
         [] { return withFrameCount(FixtureKind::Start1, start1::ScrollSequence, 0); },
         "sequence 4 (the scroll) has no frames"},
        {"a finale with a negative frame count", "fin.slf",
         [] { return withFrameCount(FixtureKind::Finale, fin::FinaleSequence, -1); },
         "sequence 0 (the finale) has no frames"},
        {"a clock frame that leaves the screen", "brg.slf",
         [] { return withImageSize(FixtureKind::Fight, fight::ClockFrameImage, 80, 20); },
         "image 18"},
        {"a bottom panel that leaves the screen", "start1.slf",
         [] { return withImageSize(FixtureKind::Start1, start1::BottomPanelImage, 320, 35); },
         "image 12"},
        {"gaps too wide for 16 cells from x 178", "drn.slf",
         [] { return withImageSize(FixtureKind::Fight, fight::CellGapImage, 9, 6); }, "image 11"},
        {"gaps too high for the second row", "drn.slf",
         [] { return withImageSize(FixtureKind::Fight, fight::CellGapImage, 8, 14); }, "image 11"},
        {"clock digits too narrow for ten cells", "drn.slf",
         [] { return withImageSize(FixtureKind::Fight, fight::ClockDigitImage, 90, 12); },
         "need 100"},
        {"a high-score table of 50 pixels", "fin.slf",
         [] { return withImageSize(FixtureKind::Finale, fin::ScoreImage, 50, 1); }, "needs 51"},
        {"a results screen narrower than the screen", "fin.slf",
         [] { return withImageSize(FixtureKind::Finale, fin::ResultsImage, 319, 200); },
         "image 14"},
        {"a name-entry cursor that leaves the screen at the third row", "fin.slf",
         [] { return withImageSize(FixtureKind::Finale, fin::CursorImage, 90, 8); }, "image 15"},
        {"digits too high for this fight's row at y 180", "fin.slf",
         [] { return withImageSize(FixtureKind::Finale, fin::DigitImage, 60, 21); }, "image 11"},
        {"an opening picture taller than 10 rows at its 20th place", "start1.slf",
         [] { return withImageSize(FixtureKind::Start1, start1::SlideImage, 320, 11); }, "image 0"},
    };
    for (const Case& c : cases) {
        // A new folder per case keeps a start1.slf from an earlier case from lying beside a later
        // file and having its palette compared.
        TempDir dir;
        writeFile(dir.file(c.name), c.make());
        ToolRun run = runSlftool({"check", dir.file(c.name)});
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_TRUE(run.has(c.message)) << c.what << ": " << run.output;
    }
}

TEST(SlftoolCheck, ReportsWhatTheGameCannotMeanOrNeverSaves) {
    REQUIRE_SLFTOOL();
    // The variants from the helper come first and the two built below follow; messages further
    // down is matched to them by index.
    std::vector<FinaleVariant> cases = unsaveableFinales();
    {
        std::vector<uint8_t> b = fixtureScene(FixtureKind::Finale);
        // Palette entries take three bytes each from the end of the header, so this is the third
        // component of entry 9, set one above the highest allowed value.
        b[slf::HeaderBytes + 3 * 9 + 2] = 64;
        cases.push_back({"a colour above 63", b});
    }
    {
        std::vector<uint8_t> b = fixtureScene(FixtureKind::Finale);
        SceneLayout l = sceneLayout(b.data());
        // Changes the sound effect of frame 2 and nothing else in the frame's record.
        b[l.frameTable + 2 * slf::FrameBytes + slf::FrameSoundEffect] = 14;
        cases.push_back({"sound effect 14", b});
    }
    // Needs an entry for each case, in the same order: four for the helper's variants, then one
    // for each appended here. A variant added to the helper needs its message before "above 63".
    const char* const messages[] = {"never saves", "never saves", "never saves",
                                    "never saves", "above 63",    "effect 14"};
    for (size_t i = 0; i < cases.size(); ++i) {
        TempDir dir;
        writeFile(dir.file("fin.slf"), cases[i].bytes);
        ToolRun run = runSlftool({"check", dir.file("fin.slf")});
        EXPECT_EQ(run.status, 1) << cases[i].what << ": " << run.output;
        EXPECT_TRUE(run.has(messages[i])) << cases[i].what << ": " << run.output;
    }
}

TEST(SlftoolCheck, ThePaletteMustMatchStart1sBesideIt) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    // Writes the whole set, because the comparison needs a start1.slf in the same folder.
    writeFixtureFiles(dir.path);
    std::vector<uint8_t> fin = readFile(dir.file("fin.slf"));
    // Second component of entry 40. Flipping the lowest bit always changes the value, yet keeps it
    // within 0 to 63 (63 becomes 62), so the range check stays quiet and only the mismatch is
    // reported.
    fin[slf::HeaderBytes + 3 * 40 + 1] ^= 1;
    writeFile(dir.file("fin.slf"), fin);
    ToolRun run = runSlftool({"check", dir.file("fin.slf")});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(run.has("1 entries (first: entry 40)")) << run.output;
}

TEST(SlftoolInfo, ListsEveryProblemOfACorruptedFile) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    std::vector<uint8_t> bytes = fixtureScene(FixtureKind::Fight);
    SceneLayout l = sceneLayout(bytes.data());
    // Sequence 2 claims 999 frames, image 5 lies past the end, and the length is off by one.
    slf::write16(bytes.data() + l.sequenceTable + 2 * slf::SequenceBytes + slf::SequenceFrameCount,
                 999);
    slf::write32(bytes.data() + l.imageTable + 5 * slf::ImageEntryBytes + slf::ImageEntryImage,
                 0x00FFFFFF);
    // Only the field changes; no byte is added to the file.
    slf::write32(bytes.data(), uint32_t(bytes.size() + 1));
    writeFile(dir.file("drn.slf"), bytes);
    ToolRun run = runSlftool({"info", dir.file("drn.slf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.has("sequence 2:")) << run.output;
    EXPECT_TRUE(run.has("image 5:")) << run.output;
    EXPECT_TRUE(run.has("the header says the file is")) << run.output;
    // The exact count shows that each of the three faults is reported once and that none sets off
    // a further complaint.
    EXPECT_TRUE(run.has("3 problems")) << run.output;
    // The summary is still printed for a damaged file, with the sequence count taken from the
    // table.
    EXPECT_TRUE(run.has("14 sequences")) << run.output;

    writeFile(dir.file("fin.slf"), fixtureScene(FixtureKind::Finale));
    ToolRun clean = runSlftool({"info", dir.file("fin.slf")});
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_TRUE(clean.has("no problems")) << clean.output;
    // The match includes the column spacing, so a change to the listing's layout has to be made
    // here too. Image 16 holds the high scores, and its 60 pixels leave room for the 51 bytes of
    // the table.
    EXPECT_TRUE(clean.has("image  16   60 x   1")) << clean.output;
}

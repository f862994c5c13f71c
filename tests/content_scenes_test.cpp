// content_scenes_test.cpp — the six scene files the build draws (data/ in the build tree) give
// the program everything it asks for: every image and sequence number it uses, pictures that
// fit where it draws them straight onto the screen, files that fit the scene area, one palette
// in all of them, a default high-score table, and fights whose frame counts make opponent 0
// the most forgiving and opponent 2 the hardest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/scene_contract.h"
#include "scene/scene.h"
#include "scene/sequence_player.h"
#include "slftool_test_support.h"

namespace {

namespace start1 = contract::start1;
namespace fight = contract::fight;
namespace fin = contract::fin;

std::string dataPath(const char* name) {
    return std::string(SHIFTFIGHT_BUILD_DIR "/data/") + name;
}

// A file that cannot be opened gives an empty vector, the same as an empty file, so a caller that
// compares two results must also check that one of them holds bytes.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Keeps a scene together with the memory readScene read it into, so that both last as long as a
// test looks at the scene. The empty parentheses clear the area to zero before the read.
struct Loaded {
    std::unique_ptr<uint8_t[]> area{new uint8_t[slf::SceneAreaBytes]()};
    std::unique_ptr<Scene> scene{new Scene()};
    LoadReport report{};
};

// The result is not judged here: a failed read returns a Loaded as well. Callers check
// report.result with an ASSERT before they touch the scene.
std::unique_ptr<Loaded> load(const char* name) {
    auto l = std::make_unique<Loaded>();
    l->report = readScene(*l->scene, l->area.get(), dataPath(name).c_str());
    return l;
}

// Where the program draws a picture straight onto the 320 x 200 screen.
struct ScreenUse {
    const char* file;
    int image;
    // Top left corner the fit is measured from. The slide and the cursor, drawn in several places,
    // are listed at their furthest one.
    int x, y;
    int maxW, maxH; // 0: no limit of its own beyond the screen
    int exactW;     // 0: any width
};

// A limit of 0 is skipped, the others are checked along with the screen's own edges. The slide,
// for example, may be at most 10 high: drawn at row 190 it ends at 190 + 10 = 200, the bottom of
// the screen. Digit and letter strips are listed whole, with x 0 and an exact width, because the
// program draws single cells of them elsewhere.
const ScreenUse ScreenUses[] = {
    // tiled down the screen, the last copy at row 190
    {"start1.slf", start1::SlideImage, 0, 190, 0, 10, 320},
    {"start1.slf", start1::TopPanelImage, 0, 0, 320, 33, 320},
    {"start1.slf", start1::BottomPanelImage, 0, start1::BottomPanelY, 320, 34, 320},
    {"drn.slf", fight::OpponentBarImage, fight::OpponentBarX, fight::BarTop, 142, 30, 0},
    {"drn.slf", fight::PlayerBarImage, fight::PlayerBarX, fight::BarTop, 170, 30, 0},
    // clock digits: cells of 10, the last at x = 310
    {"drn.slf", fight::ClockDigitImage, 0, fight::ClockY, 100, 31, 100},
    {"drn.slf", fight::ClockFrameImage, fight::ClockFrameX, fight::ClockFrameY, 73, 22, 0},
    {"rck.slf", fight::OpponentBarImage, fight::OpponentBarX, fight::BarTop, 142, 30, 0},
    {"rck.slf", fight::PlayerBarImage, fight::PlayerBarX, fight::BarTop, 170, 30, 0},
    {"rck.slf", fight::ClockDigitImage, 0, fight::ClockY, 100, 31, 100},
    {"rck.slf", fight::ClockFrameImage, fight::ClockFrameX, fight::ClockFrameY, 73, 22, 0},
    {"brg.slf", fight::OpponentBarImage, fight::OpponentBarX, fight::BarTop, 142, 30, 0},
    {"brg.slf", fight::PlayerBarImage, fight::PlayerBarX, fight::BarTop, 170, 30, 0},
    {"brg.slf", fight::ClockDigitImage, 0, fight::ClockY, 100, 31, 100},
    {"brg.slf", fight::ClockFrameImage, fight::ClockFrameX, fight::ClockFrameY, 73, 22, 0},
    {"fin.slf", fin::ResultsImage, 0, 0, 320, 200, 320},
    // the cursor, rightmost column
    {"fin.slf", fin::CursorImage, 2 * fin::ColumnStep + fin::NameX + fin::CursorDx, fin::NameY, 0,
     0, 0},
    // digit strip; its cells go to (227, 180) and up
    {"fin.slf", fin::DigitImage, 0, fin::FightY, 60, 20, 60},
    {"fin.slf", fin::LetterImage, 0, fin::NameY, 162, 12, 162},
};

struct FileNeeds {
    const char* name;
    // Checked both ways: a file marked false fails when it does carry a background.
    bool background;
    std::vector<int> images;
    int sequences; // 0 .. sequences - 1 must exist
};

// Has to stand above Needs. Objects in one source file are initialised from top to bottom, and
// Needs copies this vector while it is being built.
const std::vector<int> FightImages = {fight::OpponentBarImage, fight::PlayerBarImage,
                                      fight::CellGapImage, fight::ClockDigitImage,
                                      fight::ClockFrameImage};
const FileNeeds Needs[] = {
    {"start1.slf",
     true,
     {start1::SlideImage, start1::TopPanelImage, start1::BottomPanelImage},
     start1::SequencesNeeded},
    {"start2.slf", false, {}, contract::start2::SequencesNeeded},
    {"drn.slf", true, FightImages, fight::SequencesNeeded},
    {"rck.slf", true, FightImages, fight::SequencesNeeded},
    {"brg.slf", true, FightImages, fight::SequencesNeeded},
    {"fin.slf",
     false,
     {fin::DigitImage, fin::LetterImage, fin::ResultsImage, fin::CursorImage, fin::ScoreImage},
     fin::SequencesNeeded},
};

TEST(ContentScenes, EveryFileLoadsFitsAndHoldsWhatTheGameAsksFor) {
    for (const FileNeeds& need : Needs) {
        SCOPED_TRACE(need.name);
        auto l = load(need.name);
        ASSERT_EQ(l->report.result, LoadResult::Ok) << l->report.problem;
        const Scene& s = *l->scene;
        // A length of 0 stands for no background, and the same test picks the size limit on the
        // next line.
        EXPECT_EQ(s.backgroundLength != 0, need.background);
        uint32_t limit = s.backgroundLength ? slf::SceneAreaBytes : slf::MaxFileWithoutBackground;
        EXPECT_LE(s.fileLength, limit);
        for (int n : need.images)
            EXPECT_LT(n, s.imageCount) << "image " << n;
        // More sequences than needed are allowed, and the loop below holds the extra ones to the
        // same rules.
        EXPECT_GE(s.sequenceCount, need.sequences);
        for (int q = 0; q < s.sequenceCount; ++q) {
            // A sequence without frames would slip through the frame loop unnoticed, so it is
            // stopped here.
            ASSERT_GE(s.frameCount[q], 1) << "sequence " << q;
            for (int f = 0; f < s.frameCount[q]; ++f) {
                // All sequences share one frame table, and sequenceFrames[q] is where sequence q
                // begins in it. If that is 7, frame 2 of the sequence is entry 9.
                const FrameEntry& fe = s.frames[s.sequenceFrames[q] + f];
                EXPECT_GE(fe.placementCount, 1) << "sequence " << q << " frame " << f;
                EXPECT_LE(fe.placementCount, DrawListSize) << "sequence " << q << " frame " << f;
                // playSoundEffect plays 1 to 13 and returns at once for other numbers. 0 is
                // therefore a silent frame, while 14 or more would be dropped without any sign.
                EXPECT_LE(fe.soundEffect, 13) << "sequence " << q << " frame " << f;
            }
        }
    }
}

TEST(ContentScenes, PicturesDrawnOnTheScreenFitWhereTheyAreDrawn) {
    for (const ScreenUse& u : ScreenUses) {
        SCOPED_TRACE(std::string(u.file) + " image " + std::to_string(u.image));
        auto l = load(u.file);
        ASSERT_EQ(l->report.result, LoadResult::Ok);
        // The number has to be within the file before sceneImage looks it up, hence an ASSERT that
        // leaves the test.
        ASSERT_LT(u.image, l->scene->imageCount);
        Image im = sceneImage(*l->scene, u.image);
        EXPECT_GE(im.width(), 1);
        EXPECT_GE(im.height(), 1);
        // The sum is one past the last column drawn, so 320 still fits: the picture then ends in
        // column 319. Rows work the same way with 200.
        EXPECT_LE(u.x + im.width(), 320);
        EXPECT_LE(u.y + im.height(), 200);
        if (u.maxW) {
            EXPECT_LE(im.width(), u.maxW);
        }
        if (u.maxH) {
            EXPECT_LE(im.height(), u.maxH);
        }
        // Strips are cut into cells of fixed width, so a narrower or wider one would not match the
        // cuts. The clock's strip, for instance, is ten cells of 10 pixels, exactly 100.
        if (u.exactW) {
            EXPECT_EQ(im.width(), u.exactW);
        }
    }
}

TEST(ContentScenes, EnergyCellsOfBothBarsStayOnTheScreen) {
    for (const char* name : {"drn.slf", "rck.slf", "brg.slf"}) {
        SCOPED_TRACE(name);
        auto l = load(name);
        ASSERT_EQ(l->report.result, LoadResult::Ok);
        Image gap = sceneImage(*l->scene, fight::CellGapImage);
        // The gap picture is one energy cell, and its size sets the size of both rows checked
        // below.
        EXPECT_LE(gap.width(), 8);
        EXPECT_LE(gap.height(), 13);
        // cell 31 of the opponent's bar is the last one painted
        const int rowCells = fight::EnergyRowCells, rowGap = fight::EnergyRowGap;
        EXPECT_LE(fight::OpponentBarX + rowCells * gap.width(), 320);
        EXPECT_LE(fight::BarTop + (gap.height() + rowGap) + gap.height(), 200);
        // the bars are at least as wide and high as the cells painted over them
        for (int bar : {fight::OpponentBarImage, fight::PlayerBarImage}) {
            // Cells are painted over the bar in two rows, so a smaller bar would let them spill
            // past its edge. ScreenUses caps a bar at 30 rows: two cells of 13 take 26 and leave 4
            // for the gap between them.
            Image b = sceneImage(*l->scene, bar);
            EXPECT_GE(b.width(), rowCells * gap.width());
            EXPECT_GE(b.height(), gap.height() + rowGap + gap.height());
        }
    }
}

TEST(ContentScenes, EveryFileCarriesStart1sPalette) {
    auto first = load("start1.slf");
    ASSERT_EQ(first->report.result, LoadResult::Ok);
    const uint8_t* pal = first->scene->palette;
    // 256 colours of three components each.
    EXPECT_EQ(first->scene->paletteLength, 768u);
    // The OR is 0 only when red, green and blue are all 0.
    EXPECT_EQ(pal[0] | pal[1] | pal[2], 0) << "entry 0 is black";
    // VGA palette components have six bits, so 63 is full brightness. The range is tested on this
    // palette alone, since the others must equal it byte for byte.
    for (int i = 0; i < 768; ++i)
        ASSERT_LE(pal[i], 63) << "component " << i;
    for (const char* name : {"start2.slf", "drn.slf", "rck.slf", "brg.slf", "fin.slf"}) {
        auto l = load(name);
        ASSERT_EQ(l->report.result, LoadResult::Ok) << name;
        EXPECT_EQ(std::memcmp(l->scene->palette, pal, 768), 0) << name;
    }
}

TEST(ContentScenes, PaintedBackgroundsHaveNoHoles) {
    // Colour 0 is the sprites' transparency and the cleared screen; a painted background that
    // shows it has a spot the painter missed.
    for (const char* name : {"start1.slf", "drn.slf", "rck.slf", "brg.slf"}) {
        auto l = load(name);
        ASSERT_EQ(l->report.result, LoadResult::Ok) << name;
        // The loop below reads a full background, so the length has to be right before it starts.
        ASSERT_EQ(l->scene->backgroundLength, slf::BackgroundBytes) << name;
        int holes = 0, first = -1;
        for (uint32_t i = 0; i < slf::BackgroundBytes; ++i) {
            // The counter goes up only on a pixel of colour 0, and first is set while the count is
            // still 0, so it keeps the earliest hole.
            if (l->scene->background[i] == 0 && holes++ == 0)
                first = int(i);
        }
        // Turns the index back into a position: hole 325 is reported as x 5, y 1.
        EXPECT_EQ(holes, 0) << name << ": first at x " << first % 320 << ", y " << first / 320;
    }
}

// The table travels as the pixels of an image: rows of ScoreEntryBytes, each with a name ended by
// a zero byte and two 16-bit numbers, seconds and damage.
TEST(ContentScenes, DefaultHighScoreTableHoldsNamesAndTimesToBeat) {
    auto l = load("fin.slf");
    ASSERT_EQ(l->report.result, LoadResult::Ok);
    Image carrier = sceneImage(*l->scene, fin::ScoreImage);
    // The image's shape is free as long as its area holds the whole table. Without this check the
    // row pointer could run past the pixels.
    ASSERT_GE(carrier.width() * carrier.height(), fin::ScoreTableBytes);
    const uint8_t* row = carrier.pixels();
    for (int j = 0; j < fin::ScoreRows; ++j, row += fin::ScoreEntryBytes) {
        SCOPED_TRACE(j);
        // The search stops at the end of the name field, so a name without its zero byte fails
        // here and does not run on into the numbers behind it.
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(row, 0, fin::ScoreNameBytes));
        ASSERT_NE(end, nullptr) << "the name ends by byte 12";
        for (const uint8_t* c = row; c < end; ++c)
            EXPECT_TRUE((*c >= 'A' && *c <= 'Z') || *c == ' ') << "byte " << int(*c);
        // Read as signed: a stored value of 0x8000 or more turns negative and fails the checks
        // against 0 below.
        int16_t seconds = int16_t(slf::read16(row + fin::ScoreSecondsAt));
        int16_t damage = int16_t(slf::read16(row + fin::ScoreDamageAt));
        EXPECT_GE(seconds, 0);
        // 5999 seconds is the longest time that passes, 99:59; 6000 gives 100 minutes.
        EXPECT_LT(seconds / 60, 100) << "the minutes fit two digits";
        EXPECT_GE(damage, 0);
        EXPECT_LE(damage, fight::EnergyCells);
    }
}

TEST(ContentScenes, AttacksLeaveRoomToCounterAndOpponentsGetHarder) {
    const char* fights[3] = {"drn.slf", "rck.slf", "brg.slf"};
    int attack[3][2], exchange[3][2];
    for (int o = 0; o < 3; ++o) {
        auto l = load(fights[o]);
        ASSERT_EQ(l->report.result, LoadResult::Ok);
        const Scene& s = *l->scene;
        for (int k = 0; k < 2; ++k) {
            // Sequences 4 and 5 are the attacks, 2 and 3 the exchanges. Their frame counts are the
            // lengths of the windows compared below, so a larger count is more forgiving.
            attack[o][k] = s.frameCount[4 + k];
            exchange[o][k] = s.frameCount[2 + k];
            // the counter window is three frames; the attack must still be running after it
            EXPECT_GE(attack[o][k], 5) << fights[o] << " sequence " << 4 + k;
        }
    }
    // No opponent is more forgiving than the one before it in any window, and each is harder
    // than the one before it in some (the curve itself is held by content_curve_test).
    int sum[3] = {0, 0, 0};
    for (int o = 0; o < 3; ++o) {
        for (int k = 0; k < 2; ++k)
            sum[o] += attack[o][k] + exchange[o][k];
    }
    // Comparing neighbours is enough: if 0 is no harder than 1 and 1 no harder than 2, the same
    // holds for 0 and 2.
    for (int o = 0; o + 1 < 3; ++o) {
        for (int k = 0; k < 2; ++k) {
            EXPECT_GE(attack[o][k], attack[o + 1][k]) << fights[o] << " sequence " << 4 + k;
            EXPECT_GE(exchange[o][k], exchange[o + 1][k]) << fights[o] << " sequence " << 2 + k;
        }
        // No window grows from one opponent to the next, so a smaller sum means that at least one
        // shrinks. Counts of 9, 9, 6, 6 against 9, 8, 6, 6 give 30 and 29, which passes; equal
        // sets fail.
        EXPECT_GT(sum[o], sum[o + 1]) << fights[o];
    }
}

TEST(ContentScenes, EverySequencePlaysThroughThePlayer) {
    std::unique_ptr<uint8_t[]> work(new uint8_t[slf::BackgroundBytes]());
    for (const FileNeeds& need : Needs) {
        SCOPED_TRACE(need.name);
        auto l = load(need.name);
        ASSERT_EQ(l->report.result, LoadResult::Ok);
        Scene& s = *l->scene;
        // Without a background in the file, the one to compare with is made all colour 0, the
        // sprites' transparent colour, so any visible pixel stands out from it.
        if (!s.backgroundLength)
            std::memset(s.background, 0, slf::BackgroundBytes);
        SequencePlayer player{};
        player.workBuffer = work.get();
        for (int q = 0; q < s.sequenceCount; ++q) {
            // Ends whatever the round before left running, for instance a sequence cut off by the
            // step limit, so that this one plays alone.
            stopAllSequences(player, s);
            startSequence(player, s, int16_t(q), 0, 0, 0);
            int steps = 0;
            bool drewSomething = false;
            // currentFrame turns -1 when the sequence has ended. The limit of 1000 turns a
            // sequence that never ends into a failed step count and not a hanging test.
            while (s.currentFrame[q] != -1 && steps < 1000) {
                stepSequences(player, s);
                // A single frame that differs from the background is enough, so a sequence may
                // have frames that show nothing.
                drewSomething |= std::memcmp(work.get(), s.background, slf::BackgroundBytes) != 0;
                ++steps;
            }
            // One step plays one frame: a sequence of 5 frames must have ended after exactly 5
            // steps.
            EXPECT_EQ(steps, s.frameCount[q]) << "sequence " << q;
            EXPECT_TRUE(drewSomething) << "sequence " << q << " shows nothing";
        }
    }
}

TEST(ContentScenes, TheGeneratorWritesTheSameBytesEveryRun) {
    std::string tool = SHIFTFIGHT_BUILD_DIR "/tools/slfgen/slfgen" SHIFTFIGHT_EXE_SUFFIX;
    if (!std::ifstream(tool).good())
        GTEST_SKIP() << "no generator in this build";
    // Arrays and not pointers to literals, because mkdtemp writes the directory's real name over
    // the X's.
    char first[] = "/tmp/shiftfight-content-XXXXXX", second[] = "/tmp/shiftfight-content-XXXXXX";
    ASSERT_NE(mkdtemp(first), nullptr);
    ASSERT_NE(mkdtemp(second), nullptr);
    ASSERT_EQ(runArgs(tool, {first}).status, 0);
    ASSERT_EQ(runArgs(tool, {second}).status, 0);
    for (const FileNeeds& need : Needs) {
        std::string a = std::string(first) + "/" + need.name,
                    b = std::string(second) + "/" + need.name;
        std::vector<uint8_t> bytes = fileBytes(a);
        // Two missing files would both read as empty and count as equal, so the first must hold
        // something.
        EXPECT_FALSE(bytes.empty()) << need.name;
        EXPECT_EQ(bytes, fileBytes(b)) << need.name;
        // the build's copy is the same, except fin.slf once a game has saved a record into it
        if (std::strcmp(need.name, "fin.slf") != 0) {
            EXPECT_EQ(bytes, fileBytes(dataPath(need.name))) << need.name;
        }
        std::remove(a.c_str());
        std::remove(b.c_str());
    }
    // A directory can be removed only when it is empty, so its files go first, in the loop above.
    std::remove(first);
    std::remove(second);
}

} // namespace

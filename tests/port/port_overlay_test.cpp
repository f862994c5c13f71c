// port_overlay_test.cpp — the overlay's pixels: nothing over the picture when nothing is on; the
// pause dims the whole picture under the word PAUSED; a message is a band over the bottom alone
// and goes after its time; the training display reads the fight's frame records (lit key icons
// for the keys held, the matched rule in words) and leaves any other listener told.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/port/overlay.h"
#include "platform/port/pause.h"
#include "platform/port/training.h"
#include "port/port_fixture.h"

namespace {

using namespace porttest;
// Both are in overlay pixels. The row offset in at() and the loops over the whole picture rest on
// them.
constexpr int W = port::OverlayWidth, H = port::OverlayHeight;

// Four bytes a pixel, rows from the top: red, green, blue, then alpha at [3]. Nothing checks the
// range, so x stays below W and y below H.
const uint8_t* at(const uint8_t* rgba, int x, int y) {
    return rgba + (y * W + x) * 4;
}

// Alpha must be 255 as well, so a pixel only partly covered by this colour does not match.
bool isColour(const uint8_t* p, uint8_t r, uint8_t g, uint8_t b) {
    return p[0] == r && p[1] == g && p[2] == b && p[3] == 255;
}

// Pixels of that colour in a box.
int count(const uint8_t* rgba, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
    // The far edges x1 and y1 are left out, so boxes that share an edge count no pixel twice.
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            n += isColour(at(rgba, x, y), r, g, b) ? 1 : 0;
    }
    return n;
}

TEST(OverlayCanvas, BoxesBlendOverWhatIsThere) {
    // make_unique zeroes the canvas, so it starts wholly transparent.
    auto c = std::make_unique<port::Canvas>();
    // Ten pixels from -5 reach column and row 4, so (4, 4) is the last pixel inside and (5, 5) the
    // first outside.
    port::fillBox(*c, -5, -5, 10, 10, {255, 255, 255, 128}); // clipped to the canvas
    EXPECT_EQ(at(c->rgba, 4, 4)[3], 128) << "over nothing: its own alpha";
    EXPECT_EQ(at(c->rgba, 4, 4)[0], 255);
    EXPECT_EQ(at(c->rgba, 5, 5)[3], 0) << "outside the box";
    port::fillBox(*c, 100, 100, 1, 1, {0, 0, 0, 255});
    port::fillBox(*c, 100, 100, 1, 1, {255, 255, 255, 128});
    // Half white over opaque black: 255 * 128 / 255 + 0 = 128, give or take one for rounding, and
    // the pixel stays opaque.
    const uint8_t* p = at(c->rgba, 100, 100);
    EXPECT_EQ(p[3], 255);
    EXPECT_NEAR(p[0], 128, 1) << "half white over black";
}

TEST_F(PortTest, NothingIsOverThePictureUntilSomethingIsOn) {
    uint32_t serial = 0;
    EXPECT_FALSE(port::overlayShown());
    // A null pointer is the answer for no overlay, so a caller tests it before reading pixels.
    EXPECT_EQ(port::overlayPixels(serial), nullptr);
}

TEST_F(PortTest, ThePauseDimsEveryPixelUnderTheWord) {
    port::pauseGame();
    uint32_t serial = 0;
    const uint8_t* o = port::overlayPixels(serial);
    ASSERT_NE(o, nullptr);
    int undimmed = 0;
    // Looks at the alpha alone, so the opaque letters pass along with the dimmed picture around
    // them.
    for (int i = 0; i < W * H; ++i)
        undimmed += o[i * 4 + 3] < 150 ? 1 : 0;
    EXPECT_EQ(undimmed, 0);
    // PAUSED in gold across the middle, at six overlay pixels a font pixel, and nowhere else.
    int word = count(o, 0, H / 2 - 42, W, H / 2, 252, 200, 64);
    // One font pixel is 6 * 6 = 36 overlay pixels; six letters of ten font pixels each come to
    // 2160, a floor rather than an exact count.
    EXPECT_GT(word, 6 * 6 * 6 * 10);
    // These two boxes and the 42 rows of the word, seven font rows of six, cover the whole picture
    // between them.
    EXPECT_EQ(count(o, 0, 0, W, H / 2 - 42, 252, 200, 64) + count(o, 0, H / 2, W, H, 252, 200, 64),
              0);
    uint32_t again = 0;
    // The serial goes up only with a new drawing, so equal serials let a caller keep the pixels it
    // already has.
    port::overlayPixels(again);
    EXPECT_EQ(again, serial) << "nothing changed: not drawn again";
    port::resumeGame();
    EXPECT_EQ(port::overlayPixels(serial), nullptr);
}

TEST_F(PortTest, AMessageIsABandOverTheBottomForItsTime) {
    port::tellScoreSaved(true, "");
    EXPECT_FALSE(port::overlayShown()) << "a save that worked shows nothing";
    testing::internal::CaptureStderr();
    port::tellScoreSaved(false, "the disk refused the write");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "shiftfight: the high score was not saved: the disk refused the write\n");
    uint32_t serial = 0;
    const uint8_t* o = port::overlayPixels(serial);
    ASSERT_NE(o, nullptr);
    int firstRow = -1;
    // Finds the topmost row holding any pixel that is not fully transparent; the outer condition
    // ends the search once one is found.
    for (int y = 0; y < H && firstRow < 0; ++y) {
        for (int x = 0; x < W; ++x) {
            if (at(o, x, y)[3] != 0) {
                firstRow = y;
                break;
            }
        }
    }
    EXPECT_GE(firstRow, H * 7 / 8) << "the message lies over the bottom only";
    EXPECT_GT(count(o, 0, firstRow, W, H, 255, 236, 160), 100) << "its letters";
    // The message lasts 6000 ms of the fixture's wall clock: it is still there at 5999 and gone
    // one millisecond later. The clock alone changes nothing here; each step is followed by a
    // poll, which acts on it.
    asked().wallMillis += 5999;
    port::poll();
    EXPECT_TRUE(port::overlayShown());
    asked().wallMillis += 1;
    // Read before the poll, so that only the redraw made by the message's going is counted.
    int redraws = asked().redraws;
    port::poll();
    EXPECT_FALSE(port::overlayShown());
    EXPECT_EQ(asked().redraws, redraws + 1) << "the picture is composed again without it";
}

// The hook is a plain function pointer and can carry no state, so the count lives out here and the
// test sets it to zero first.
int told = 0;
void otherListener(const FightFrameRecord&) {
    ++told;
}

TEST_F(PortTest, TheTrainingDisplayReadsTheFightsFrameRecords) {
    told = 0;
    // Set before the training display is turned on, so that the display finds a listener in the
    // hook and has to pass the records on to it.
    traceHooks.fightFrame = otherListener;
    fight();
    port::toggleTraining();
    FightFrameRecord f{};
    f.frame = 41;
    f.keys = 2; // Left Shift
    f.row = 7;
    f.sequence = 9;
    f.sequenceFrames = 6;
    f.currentFrame = 2;
    // In the order TrainingRule below spells out, this one reads LS RUN 9 F1-4 50% -> SEQ 3 HIT
    // OPP.
    f.rule = MoveRuleRecord{2, 9, -1, 1, 4, 50, 3, 2};
    f.playerEnergy = 20;
    f.opponentEnergy = 17;
    ASSERT_NE(traceHooks.fightFrame, nullptr);
    // Called through the hook, as the fight would: one call has to reach both the display and
    // otherListener.
    traceHooks.fightFrame(f);
    EXPECT_EQ(told, 1) << "the listener that was there goes on being told";
    port::TrainingView v = port::trainingView();
    ASSERT_TRUE(v.haveFrame);
    EXPECT_EQ(v.frame.frame, 41u);
    uint32_t serial = 0;
    const uint8_t* o = port::overlayPixels(serial);
    ASSERT_NE(o, nullptr);
    // The key row: LSHIFT lit (gold cap), SPACE and RSHIFT not.
    EXPECT_GT(count(o, 39, 13, 80, 24, 252, 200, 64), 20) << "LSHIFT lit";
    EXPECT_EQ(count(o, 83, 13, 118, 24, 252, 200, 64), 0) << "SPACE dark";
    EXPECT_EQ(at(o, W - 1, 0)[3], 0) << "the panel keeps to the top left";
    EXPECT_EQ(at(o, 0, 100)[3], 0);
    port::toggleTraining();
    EXPECT_FALSE(port::overlayShown());
    // Turning the display off hides it; the hook is checked for the earlier listener only after
    // this call.
    port::trainingForget();
    EXPECT_EQ(traceHooks.fightFrame, otherListener) << "given back";
    // The hook is global, so it is cleared to keep later tests from calling otherListener.
    traceHooks.fightFrame = nullptr;
}

TEST(TrainingRule, TheRuleInTheDisplaysWords) {
    struct Case {
        MoveRuleRecord rule;
        const char* text;
    };
    // The fields in order: keys, RUN, END, first and last frame, chance, next sequence, hit. A -1
    // leaves its part out, except that it gives ANY for the keys and GO ON for the sequence. A -2
    // is NONE for RUN and END. With one frame bound missing the range is filled up: -1 and 3 give
    // F0-3, 6 and -1 give F6-99.
    const Case cases[] = {
        {{2, 3, -1, 2, 5, 50, 7, 2}, "LS RUN 3 F2-5 50% -> SEQ 7 HIT OPP"},
        {{-1, -1, -2, -1, -1, -1, -1, -1}, "ANY END NONE -> GO ON"},
        {{4, -1, 12, -1, 3, -1, 1, 3}, "SPACE END 12 F0-3 -> SEQ 1 HIT YOU"},
        {{0, -2, -1, 6, -1, -1, -1, 0}, "NONE RUN NONE F6-99 -> GO ON"},
    };
    for (const Case& c : cases) {
        char text[80];
        port::ruleText(c.rule, text, sizeof text);
        // Made a string so that the letters are compared and not two pointers.
        EXPECT_EQ(std::string(text), c.text);
    }
}

} // namespace

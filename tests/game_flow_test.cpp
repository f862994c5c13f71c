// game_flow_test.cpp — the flow operations: playing a sequence to its end (and not forever when
// it has no frames), the pace of frames outside fights, stopping the tune once, draining keys.
#include <gtest/gtest.h>

#include "game/flow.h"
#include "game/game_state.h"
#include "gfx/sprite_blit.h"
#include "platform/headless/headless.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "scene/scene_writer.h"
#include "sound/music.h"
#include "support/game_scenes.h"
#include "support/machine_reset.h"

namespace {

class Flow : public FreshMachine {
  protected:
    void SetUp() override {
        FreshMachine::SetUp();
        resetGameState();
    }
    void TearDown() override {
        if (musicHooked())
            stopMusic();
        FreshMachine::TearDown();
    }
    // A scene whose sequence n has counts[n] frames, each frame placing image 0 at x = 10 * frame.
    void loadSequences(const std::vector<int16_t>& counts, uint8_t sound = 0) {
        SceneWriter sw;
        sw.background.assign(slf::BackgroundBytes, 1);
        std::vector<uint8_t> px(4 * 4, 9);
        uint32_t img = addImage(sw, 4, 4, px.data());
        addImageEntry(sw, img);
        for (int16_t count : counts) {
            int first = 0;
            for (int f = 0; f < count; ++f) {
                WriterPlacement p;
                p.image = img;
                p.x = int16_t(10 * f);
                int index = addFrame(sw, {p}, sound);
                if (f == 0)
                    first = index;
            }
            addSequence(sw, first, count);
        }
        loadIntoGame(buildScene(sw));
    }
    uint8_t view(int x, int y) { return platform::screen()[(33 + y) * 320 + x]; }
};

TEST_F(Flow, PlaySequenceShowsEveryFrameOncePerTick) {
    loadSequences({5});
    uint32_t start = platform::tickCount();
    playSequence(0, 0);
    // The first frame shows at once, each later one on the next tick.
    EXPECT_EQ(platform::tickCount() - start, 4u);
    EXPECT_EQ(gameState.scene.currentFrame[0], -1);
    EXPECT_EQ(view(40, 0), 9); // the last frame is on the screen
    EXPECT_EQ(view(0, 0), 1);
}

TEST_F(Flow, AFrameSlowedByItsSoundIsFollowedAtOnce) {
    loadSequences({5}, 7); // effect 7 lasts until the next tick
    uint32_t start = platform::tickCount();
    playSequence(0, 0);
    EXPECT_LE(platform::tickCount() - start, 5u); // not 9: no extra wait behind each effect
}

TEST_F(Flow, PlaySequenceOfNothingReturnsAtOnce) {
    loadSequences({3, 0, -2, 1});
    struct Case {
        int16_t number;
        const char* what;
    } cases[] = {
        {4, "equal to the count"}, {-1, "negative"}, {1, "no frames"}, {2, "a negative count"}};
    for (const Case& c : cases) {
        uint64_t before = platform::nowMicros();
        uint16_t sound = gameState.player.soundRequest = 77;
        playSequence(c.number, 0);
        EXPECT_EQ(platform::nowMicros(), before) << c.what;
        EXPECT_EQ(gameState.player.activeCount, 0) << c.what;
        EXPECT_EQ(gameState.player.soundRequest, sound) << c.what; // no frame was played
        if (c.number >= 0 && c.number < 4) {
            EXPECT_EQ(gameState.scene.currentFrame[c.number], -1) << c.what;
        }
    }
}

TEST_F(Flow, OneFrameSequencePlaysOneFrame) {
    loadSequences({1});
    gameState.player.soundRequest = 0;
    uint64_t before = platform::nowMicros();
    playSequence(0, 20);
    EXPECT_EQ(platform::nowMicros(), before); // one frame, shown at once
    EXPECT_EQ(view(0, 20), 9);                // at the offset given
    EXPECT_EQ(view(0, 0), 1);
}

TEST_F(Flow, FreezeBackgroundKeepsTheLastPicture) {
    loadSequences({1, 1});
    playSequence(0, 0);
    freezeBackground();
    playSequence(1, 50);
    EXPECT_EQ(view(0, 0), 9);  // the frozen frame of sequence 0
    EXPECT_EQ(view(0, 50), 9); // and sequence 1 over it
}

TEST_F(Flow, StopMusicOnceStopsItOnce) {
    loadSequences({1});
    startTune();
    EXPECT_EQ(gameState.musicStopped, 0);
    ASSERT_TRUE(musicHooked());
    stopMusicOnce();
    EXPECT_FALSE(musicHooked());
    EXPECT_EQ(gameState.musicStopped, 1);
    // A second call must not unhook again: whatever hooks the tick now stays.
    platform::InterruptHandler tick = platform::getVector(platform::UserTickVector);
    stopMusicOnce();
    EXPECT_EQ(platform::getVector(platform::UserTickVector), tick);
}

TEST_F(Flow, DrainKeysEmptiesTheBuffer) {
    for (uint8_t b : {0x1E, 0x9E, 0x30, 0x9E, 0x1C, 0x9C})
        pc::pushKeyByte(0, b);
    drainKeys();
    EXPECT_FALSE(platform::keyWaiting());
    uint64_t before = platform::nowMicros();
    drainKeys(); // none waiting: returns at once
    EXPECT_EQ(platform::nowMicros(), before);
}

} // namespace

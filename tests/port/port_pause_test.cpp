// port_pause_test.cpp — the pause through neutral events: it holds the paced clock (a wait asked
// for during it takes no virtual time however long the pause lasts) and the sound, the key that
// ends it reaches nobody, keys let go during it arrive as breaks on resuming; the keyboard going
// elsewhere pauses unless turned off, and a hidden page pauses whatever the setting.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/pacer.h"
#include "platform/port/pause.h"
#include "port/port_fixture.h"

namespace {

using namespace porttest;

// A wall clock of the test's own for the pacer; each wait for input lets 10 ms pass, and the
// player presses A at the 30th (300 ms into the pause).
struct Player {
    uint64_t wallMicros = 0;
    int waits = 0;
    int pressAt = 30;
};
Player player;

uint64_t playerWall() {
    return player.wallMicros;
}

void playerWaits(uint64_t) {
    player.wallMicros += 10000;
    if (++player.waits == player.pressAt) {
        port::key({UsageA, nullptr, true, false, 0});
        port::key({UsageA, nullptr, false, false, 0});
    }
}

TEST_F(PortTest, PauseHoldsTheClockAndBreaksKeysLetGoOnResuming) {
    fight();
    key(UsageSpace, true);
    key(UsageLeftShift, true);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x39, 0x2A}));

    player = Player{};
    uint64_t now = pc::machineMicros();
    pc::pacerStart({playerWall, playerWaits}, now);
    press(UsagePause);
    ASSERT_TRUE(port::paused());
    EXPECT_EQ(asked().audioPauses, 1) << "the sound stops";
    EXPECT_GT(asked().redraws, 0) << "the dimmed picture is composed";
    key(UsageSpace, false); // let go during the pause: held back
    press(UsageF9);         // a port key that does not touch the game: still paused
    EXPECT_TRUE(port::paused());
    port::text("q"); // text during a pause: nobody's
    EXPECT_EQ(take(), std::vector<uint8_t>{}) << "nothing reaches the game while paused";

    // The game waits 50 ms of its time; the player goes on after 300 ms of the wall's.
    uint64_t reached = pc::pacedWait(now, now + 50000);
    EXPECT_FALSE(port::paused());
    EXPECT_GE(player.wallMicros, 300000u);
    EXPECT_LT(reached - now, 1000u) << "the pause took no virtual time";
    EXPECT_EQ(asked().audioResumes, 1);
    // Space's break now; Left Shift is still held; A ended the pause and is nobody's.
    EXPECT_EQ(take(), std::vector<uint8_t>{0xB9});
    key(UsageLeftShift, false);
    EXPECT_EQ(take(), std::vector<uint8_t>{0xAA});
}

TEST_F(PortTest, LosingTheKeyboardPausesUnlessTurnedOff) {
    for (bool pauses : {true, false}) {
        port::Settings s = port::settings();
        s.pauseOnFocusLoss = pauses;
        port::changeSettings(s);
        port::focusLost();
        EXPECT_EQ(port::paused(), pauses);
        press(UsageEnter);
        EXPECT_FALSE(port::paused());
        // Paused: the overrun byte waits for the end of the pause and the Enter that ended it is
        // not typed. Not paused: the Enter is typed.
        EXPECT_EQ(typed(), pauses ? std::vector<uint8_t>{} : std::vector<uint8_t>{13});
    }
}

TEST_F(PortTest, AHiddenPagePausesWhateverTheSetting) {
    for (bool pauses : {true, false}) {
        port::Settings s = port::settings();
        s.pauseOnFocusLoss = pauses;
        port::changeSettings(s);
        port::hidden(true);
        EXPECT_TRUE(port::paused());
        port::hidden(false);
        // Shown again: it stays paused (as after the keyboard went elsewhere) only when that
        // setting asks for it.
        EXPECT_EQ(port::paused(), pauses);
        if (pauses)
            press(UsageEnter);
        EXPECT_FALSE(port::paused());
    }
}

} // namespace

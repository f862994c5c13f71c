// sdl_pause_test.cpp — the pause: the machine's clock stands (no tick, no key reaches the game),
// the key that ends it is swallowed, and keys let go during it arrive as breaks on resuming.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/pc/machine.h"
#include "platform/sdl/sdl_pause.h"
#include "sdl/window_fixture.h"

namespace {

using sdltest::WindowTest;

uint32_t ticks = 0;
void countTick() {
    ++ticks;
}

// While paused the game's waits do not return, so the test lets wall time pass itself and has
// the window take its events.
void idle(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 5) {
        SDL_Delay(5);
        platform::service();
    }
}

TEST_F(WindowTest, PauseStopsTheClockAndBreaksHeldKeysOnResuming) {
    fight();
    ticks = 0;
    platform::setVector(platform::UserTickVector, countTick);
    pushKey(SDL_SCANCODE_SPACE, true);
    pushKey(SDL_SCANCODE_LSHIFT, true);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0x39, 0x2A}));
    pump(200);
    EXPECT_GT(ticks, 0u) << "ticks run before the pause";

    pushKey(SDL_SCANCODE_PAUSE, true);
    pushKey(SDL_SCANCODE_PAUSE, false);
    idle(20);
    ASSERT_TRUE(sdl::paused());
    uint32_t ticksAtPause = ticks;
    uint64_t timeAtPause = pc::machineMicros();
    pushKey(SDL_SCANCODE_SPACE, false); // let go during the pause
    idle(400);                          // longer than seven ticks
    pushKey(SDL_SCANCODE_F12, true);    // a screenshot does not end it
    pushKey(SDL_SCANCODE_F12, false);
    testing::internal::CaptureStderr();
    idle(20);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sdl::paused());
    EXPECT_EQ(ticks, ticksAtPause) << "no tick while paused";
    EXPECT_EQ(pc::machineMicros(), timeAtPause);
    EXPECT_TRUE(sdltest::recorded().empty()) << "nothing reaches the game while paused";

    pushKey(SDL_SCANCODE_A, true); // any key goes on, and is not passed on
    pushKey(SDL_SCANCODE_A, false);
    idle(20);
    EXPECT_FALSE(sdl::paused());
    // Space, let go in the pause, is broken now; Left Shift is still held.
    EXPECT_EQ(take(), (std::vector<uint8_t>{0xB9}));
    pump(200);
    EXPECT_GT(ticks, ticksAtPause) << "ticks run again";
    pushKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0xAA}));
}

TEST_F(WindowTest, LosingTheKeyboardPausesUnlessTurnedOff) {
    for (bool pauses : {true, false}) {
        sdl::settings().pauseOnFocusLoss = pauses;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = SDL_GetWindowID(window());
        SDL_PushEvent(&e);
        idle(20);
        EXPECT_EQ(sdl::paused(), pauses);
        pushKey(SDL_SCANCODE_RETURN, true);
        pushKey(SDL_SCANCODE_RETURN, false);
        idle(20);
        EXPECT_FALSE(sdl::paused());
        // Paused: the overrun byte of the lost keyboard waits for the end of the pause, and the
        // Enter that ended it is not typed. Not paused: the Enter is typed.
        std::vector<uint8_t> keys = typed();
        EXPECT_EQ(keys, pauses ? std::vector<uint8_t>{} : std::vector<uint8_t>{13});
    }
}

} // namespace

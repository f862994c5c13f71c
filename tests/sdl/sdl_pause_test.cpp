// sdl_pause_test.cpp — the pause: the machine's clock stands (no tick, no key reaches the game),
// the key that ends it is swallowed, and keys let go during it arrive as breaks on resuming.
#include <gtest/gtest.h>

#include <SDL.h>

#include <thread>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/port/pause.h"
#include "platform/port/port.h"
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
    ASSERT_TRUE(port::paused());
    uint32_t ticksAtPause = ticks;
    uint64_t timeAtPause = pc::machineMicros();
    uint32_t wallAtPause = SDL_GetTicks();
    // The player, meanwhile: lets go of Space, takes a screenshot (which does not end the
    // pause), and half a second later presses A, which ends it and is not passed on.
    uint32_t id = SDL_GetWindowID(window());
    std::thread player([id] {
        SDL_Delay(100);
        pushKeyTo(id, SDL_SCANCODE_SPACE, false);
        SDL_Delay(100);
        pushKeyTo(id, SDL_SCANCODE_F12, true);
        pushKeyTo(id, SDL_SCANCODE_F12, false);
        SDL_Delay(300);
        pushKeyTo(id, SDL_SCANCODE_A, true);
        pushKeyTo(id, SDL_SCANCODE_A, false);
    });
    testing::internal::CaptureStderr();
    platform::waitMillis(50); // the game waits 50 ms of its time: they pass only after the pause
    testing::internal::GetCapturedStderr();
    uint32_t wallWaited = SDL_GetTicks() - wallAtPause;
    player.join();
    EXPECT_FALSE(port::paused());
    EXPECT_GE(wallWaited, 480u) << "the game's wait did not end during the pause";
    EXPECT_LT(pc::machineMicros() - timeAtPause, 100000u) << "its clock stood meanwhile";
    EXPECT_LE(ticks - ticksAtPause, 1u) << "no more ticks than 50 ms hold";
    // Space, let go in the pause, is broken on resuming; Left Shift is still held; A is nobody's.
    EXPECT_EQ(take(), (std::vector<uint8_t>{0xB9}));
    pump(200);
    EXPECT_GT(ticks, ticksAtPause + 1) << "ticks run again";
    pushKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(take(), (std::vector<uint8_t>{0xAA}));
}

TEST_F(WindowTest, LosingTheKeyboardPausesUnlessTurnedOff) {
    for (bool pauses : {true, false}) {
        {
            port::Settings s = port::settings();
            s.pauseOnFocusLoss = pauses;
            port::changeSettings(s);
        }
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = SDL_GetWindowID(window());
        SDL_PushEvent(&e);
        idle(20);
        EXPECT_EQ(port::paused(), pauses);
        pushKey(SDL_SCANCODE_RETURN, true);
        pushKey(SDL_SCANCODE_RETURN, false);
        idle(20);
        EXPECT_FALSE(port::paused());
        // Paused: the overrun byte of the lost keyboard waits for the end of the pause, and the
        // Enter that ended it is not typed. Not paused: the Enter is typed.
        std::vector<uint8_t> keys = typed();
        EXPECT_EQ(keys, pauses ? std::vector<uint8_t>{} : std::vector<uint8_t>{13});
    }
}

} // namespace

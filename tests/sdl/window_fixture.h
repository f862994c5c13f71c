// window_fixture.h — the SDL backend opened on the dummy drivers for one test, with its settings
// in a fresh folder, and a recorder of the key bytes the machine delivers.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/port/settings_file.h"

namespace sdltest {

// Key bytes as the game's own keyboard handler would read them at port 60h.
inline std::vector<uint8_t>& recorded() {
    static std::vector<uint8_t> bytes;
    return bytes;
}
inline void recordKeyByte() {
    recorded().push_back(platform::inPort(0x60));
}

// A fresh folder under the build tree, of this process alone (tests run side by side).
inline std::string freshFolder(const char* name) {
    std::string path =
        std::string(SHIFTFIGHT_BUILD_DIR) + "/sdl-test-" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

class WindowTest : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The dummy window never has the keyboard; pads must reach it all the same.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        folder = freshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
        setenv("XDG_PICTURES_DIR", (folder + "/pictures").c_str(), 1);
        port::useSettingsFile((folder + "/shiftfight.ini").c_str());
        pc::reset();
        ASSERT_TRUE(platform::init());
        recorded().clear();
    }
    void TearDown() override {
        platform::shutdown();
        pc::reset();
        std::filesystem::remove_all(folder);
    }
    // The game's keyboard handler is installed, as in a fight: the pad's fight table applies.
    void fight() { platform::setVector(platform::KeyboardVector, recordKeyByte); }
    // Lets real time pass while the machine pumps host events and delivers what they sent. The
    // window pumps at most once a wall-clock millisecond, and a clock that fell behind catches up
    // without waiting, so the events just pushed are sure to be taken only after a millisecond.
    void pump(uint32_t ms = 20) {
        SDL_Delay(2);
        platform::waitMillis(ms);
    }
    std::vector<uint8_t> take() {
        pump();
        std::vector<uint8_t> bytes = recorded();
        recorded().clear();
        return bytes;
    }
    // Everything the BIOS key buffer holds, as readKey returns it.
    std::vector<uint8_t> typed() {
        pump();
        std::vector<uint8_t> keys;
        while (platform::keyWaiting())
            keys.push_back(platform::readKey());
        return keys;
    }
    static SDL_Window* window() {
        for (uint32_t id = 1; id < 64; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id))
                return w;
        }
        return nullptr;
    }
    static void pushKey(SDL_Scancode code, bool down) {
        pushKeyTo(SDL_GetWindowID(window()), code, down);
    }
    // Safe from any thread (SDL_PushEvent is).
    static void pushKeyTo(uint32_t windowId, SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.windowID = windowId;
        SDL_PushEvent(&e);
    }
    std::string folder;
};

} // namespace sdltest

// port_fixture.h — the port opened over a freshly switched-on PC on the headless backend, with a
// backend of the test's own: a wall clock the test moves, the services the port asked for kept
// to be looked at, and settings kept in memory. Events go in as a backend hands them; the key
// bytes come out of the machine as the game's keyboard handler would read them at port 60h.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/capture/png_write.h"
#include "platform/headless/headless.h"
#include "platform/pc/machine.h"
#include "platform/pc/pacer.h"
#include "platform/platform.h"
#include "platform/port/port.h"

namespace porttest {

// A fresh folder under the build tree, of this process alone (tests run side by side).
inline std::string freshFolder(const char* name) {
    std::string path =
        std::string(SHIFTFIGHT_BUILD_DIR) + "/port-test-" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// What the port asked of the backend.
struct Asked {
    uint64_t wallMillis = 1000;
    bool fullscreen = false;
    port::PictureMode mode = port::PictureMode::Count;
    int vgaLook = -1; // the look last asked for, -1 before any
    int redraws = 0;
    int audioPauses = 0, audioResumes = 0;
    std::vector<std::string> notices;
    std::vector<std::vector<uint8_t>> shots; // small, big, small, big...
    port::Settings kept{};
    int saves = 0;
};

inline Asked& asked() {
    static Asked a;
    return a;
}

inline std::vector<uint8_t>& recorded() {
    static std::vector<uint8_t> bytes;
    return bytes;
}
inline void recordKeyByte() {
    recorded().push_back(platform::inPort(0x60));
}

inline port::Backend testBackend() {
    port::Backend b{};
    b.setFullscreen = [](bool on) { asked().fullscreen = on; };
    b.fullscreen = [] { return asked().fullscreen; };
    b.setPictureMode = [](port::PictureMode m) { asked().mode = m; };
    b.setVgaLook = [](bool on) { asked().vgaLook = on ? 1 : 0; };
    b.redraw = [] { ++asked().redraws; };
    b.audioPause = [](bool p) { ++(p ? asked().audioPauses : asked().audioResumes); };
    b.notice = [](const char* text) { asked().notices.push_back(text); };
    b.keepScreenshot = [](const std::vector<uint8_t>& small, const std::vector<uint8_t>& big,
                          char* what, size_t size) {
        asked().shots.push_back(small);
        asked().shots.push_back(big);
        std::snprintf(what, size, "kept");
        return true;
    };
    b.encodePng = capture::encodeIndexedPng;
    b.wallMillis = [] { return asked().wallMillis; };
    return b;
}

inline port::SettingsStore memoryStore() {
    return {[] { return asked().kept; },
            [](const port::Settings& s) {
                asked().kept = s;
                ++asked().saves;
                return s;
            }};
}

class PortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::resetBackend();
        pc::reset();
        platform::init();
        asked() = Asked{};
        asked().kept = port::defaultSettings();
        recorded().clear();
        // A pause holds the paced clock: the pacer runs on the test's wall clock.
        pc::pacerStart({[] { return asked().wallMillis * 1000; }, [](uint64_t) {}}, 0);
        open();
    }
    void TearDown() override {
        port::close();
        platform::shutdown();
        headless::resetBackend();
        pc::reset();
    }
    virtual port::Backend backend() { return testBackend(); }
    void open() { port::open(backend(), memoryStore()); }
    // The game's keyboard handler is installed, as in a fight: keys go by place.
    void fight() { platform::setVector(platform::KeyboardVector, recordKeyByte); }
    // Lets the machine take the bytes the port sent (they enter at the game's next wait).
    std::vector<uint8_t> take() {
        platform::waitMillis(1);
        std::vector<uint8_t> bytes = recorded();
        recorded().clear();
        return bytes;
    }
    // Everything the BIOS key buffer holds, as readKey returns it.
    std::vector<uint8_t> typed() {
        platform::waitMillis(1);
        std::vector<uint8_t> keys;
        while (platform::keyWaiting())
            keys.push_back(platform::readKey());
        return keys;
    }
    static bool key(uint16_t usage, bool down, uint8_t modifiers = 0, bool repeat = false) {
        return port::key({usage, nullptr, down, repeat, modifiers});
    }
    static bool keyCode(const char* code, bool down, uint8_t modifiers = 0) {
        return port::key({0, code, down, false, modifiers});
    }
    static void press(uint16_t usage, uint8_t modifiers = 0) {
        key(usage, true, modifiers);
        key(usage, false, modifiers);
    }
};

// USB HID usages of the keys the tests press.
enum Usage : uint16_t {
    UsageA = 0x04,
    UsageJ = 0x0D,
    UsageK = 0x0E,
    UsageN = 0x11,
    UsageY = 0x1C,
    UsageF1 = 0x3A,
    UsageEnter = 0x28,
    UsageEsc = 0x29,
    UsageBackspace = 0x2A,
    UsageSpace = 0x2C,
    UsageF8 = 0x41,
    UsageF9 = 0x42,
    UsageF10 = 0x43,
    UsageF11 = 0x44,
    UsageF12 = 0x45,
    UsagePrintScreen = 0x46,
    UsagePause = 0x48,
    UsageRight = 0x4F,
    UsageLeft = 0x50,
    UsageDown = 0x51,
    UsageUp = 0x52,
    UsageLeftShift = 0xE1,
    UsageLeftAlt = 0xE2,
    UsageRightAlt = 0xE6,
    UsageRightShift = 0xE5,
};

} // namespace porttest

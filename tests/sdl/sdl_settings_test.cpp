// sdl_settings_test.cpp — shiftfight.ini: what it says is what the window does; a malformed
// file is reported once, kept aside and replaced by the defaults; changes are written back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sdl/sdl_settings.h"
#include "sdl/child_run.h"
#include "sdl/window_fixture.h"

namespace {

using sdltest::WindowTest;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool parse(const std::string& text, sdl::Settings& out, std::string& problem) {
    char why[160] = "";
    bool ok = sdl::parseSettings(text.data(), text.size(), out, why, sizeof why);
    problem = why;
    return ok;
}

TEST(SdlSettings, MalformedTextIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"a setting outside a section", "picture = sharp\n", "line 1: a setting before any"},
        {"an unknown section", "[window]\n[sound]\n", "line 2: not a section"},
        {"an unclosed section", "[window\n", "line 1: a section name without"},
        {"no equals sign", "[window]\n# fine\nfullscreen yes\n", "line 3: neither"},
        {"an unknown picture", "[window]\npicture = blurry\n", "line 2: picture is"},
        {"an unknown window setting", "[window]\nvsync = yes\n", "line 2: not a setting of"},
        {"a yes/no that is neither", "[window]\nfullscreen = maybe\n", "line 2: fullscreen is"},
        {"an unknown button", "[pad.fight]\nz = space\n", "line 2: not a pad button"},
        {"an unknown key", "[pad.menu]\na = f1\n", "line 2: not a key"},
        {"a NUL byte", std::string("[window]\npic\0ture = sharp\n", 25), "line 2: a NUL byte"},
        {"a line too long", "[window]\n# " + std::string(300, 'x') + "\n", "line 2: longer than"},
        {"a file too long", std::string(20000, '#'), "longer than 16384 bytes"},
    };
    for (const Case& c : cases) {
        sdl::Settings got;
        std::string problem;
        EXPECT_FALSE(parse(c.text, got, problem)) << c.what;
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.what << ": " << problem;
        sdl::Settings defaults = sdl::defaultSettings();
        EXPECT_EQ(std::memcmp(&got, &defaults, sizeof got), 0) << c.what << " leaves the defaults";
    }
}

TEST(SdlSettings, ValuesAreReadAndWrittenBack) {
    sdl::Settings got;
    std::string problem;
    ASSERT_TRUE(parse("# mine\r\n[window]\r\n  picture=square  \r\nfullscreen = yes\n"
                      "pause_on_focus_loss = no\n\n[pad.fight]\nb = esc\n[pad.menu]\nx = y\n",
                      got, problem))
        << problem;
    EXPECT_EQ(got.picture, sdl::PictureMode::Square);
    EXPECT_TRUE(got.fullscreen);
    EXPECT_FALSE(got.pauseOnFocusLoss);
    EXPECT_EQ(got.fightPad[sdl::PadB], sdl::PadKey::Esc);
    EXPECT_EQ(got.menuPad[sdl::PadX], sdl::PadKey::Y);
    // Left out: the default.
    EXPECT_EQ(got.fightPad[sdl::PadA], sdl::PadKey::Space);
    char text[8192];
    size_t length = sdl::formatSettings(got, text, sizeof text);
    ASSERT_GT(length, 0u);
    sdl::Settings again;
    ASSERT_TRUE(parse(std::string(text, length), again, problem)) << problem;
    EXPECT_EQ(std::memcmp(&got, &again, sizeof got), 0);
}

TEST_F(WindowTest, MalformedFileIsReportedOnceAndReplacedByTheDefaults) {
    platform::shutdown();
    std::string ini = folder + "/shiftfight.ini";
    writeText(ini, "[window]\npicture = blurry\n");
    for (int start = 0; start < 2; ++start) {
        sdl::useSettingsFile(ini.c_str());
        testing::internal::CaptureStderr();
        ASSERT_TRUE(platform::init());
        std::string said = testing::internal::GetCapturedStderr();
        if (start == 0) {
            EXPECT_NE(said.find("shiftfight.ini: line 2: picture is sharp"), std::string::npos)
                << said;
            EXPECT_EQ(readText(ini + ".bad"), "[window]\npicture = blurry\n");
        } else {
            EXPECT_EQ(said.find("shiftfight.ini"), std::string::npos) << said;
        }
        sdl::Settings now;
        std::string problem;
        EXPECT_TRUE(parse(readText(ini), now, problem)) << problem;
        sdl::Settings defaults = sdl::defaultSettings();
        EXPECT_EQ(std::memcmp(&now, &defaults, sizeof now), 0);
        platform::shutdown();
    }
    ASSERT_TRUE(platform::init());
}

TEST_F(WindowTest, PictureModeAndFullscreenAreKeptAcrossStarts) {
    std::string ini = folder + "/shiftfight.ini";
    EXPECT_FALSE(std::ifstream(ini).good()) << "nothing written before a change";
    pushKey(SDL_SCANCODE_F10, true); // sharp -> integer
    pushKey(SDL_SCANCODE_F10, false);
    pushKey(SDL_SCANCODE_F11, true); // fullscreen
    pushKey(SDL_SCANCODE_F11, false);
    pump();
    std::string text = readText(ini);
    EXPECT_NE(text.find("picture = integer"), std::string::npos) << text;
    EXPECT_NE(text.find("fullscreen = yes"), std::string::npos) << text;
    platform::shutdown();
    sdl::useSettingsFile(ini.c_str());
    ASSERT_TRUE(platform::init());
    EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(sdl::settings().picture, sdl::PictureMode::Integer43);
}

// Another game (here: a hand edit) changes the file between this game's load and its save: the
// save keeps the other change and writes only what this game changed, and a key this game took
// from the file is not put back to what it was at the load.
TEST(SdlSettings, ASaveKeepsWhatAnotherGameChanged) {
    std::string folder = sdltest::freshFolder("settings-merge");
    std::string ini = folder + "/shiftfight.ini";
    char text[8192];
    auto writeWith = [&](void (*change)(sdl::Settings&)) {
        sdl::Settings s = sdl::defaultSettings();
        change(s);
        writeText(ini, std::string(text, sdl::formatSettings(s, text, sizeof text)));
    };
    writeWith([](sdl::Settings&) {});
    sdl::useSettingsFile(ini.c_str());
    sdl::loadSettings();
    // The other game turns fullscreen on; this one changes the picture.
    writeWith([](sdl::Settings& s) { s.fullscreen = true; });
    sdl::settings().picture = sdl::PictureMode::Square;
    sdl::saveSettings();
    sdl::Settings now;
    std::string problem;
    ASSERT_TRUE(parse(readText(ini), now, problem)) << problem;
    EXPECT_EQ(now.picture, sdl::PictureMode::Square) << "this game's change";
    EXPECT_TRUE(now.fullscreen) << "the other game's change";
    // The other game turns fullscreen off again and keeps the square picture; this one maps a
    // pad button.
    writeWith([](sdl::Settings& s) { s.picture = sdl::PictureMode::Square; });
    sdl::settings().menuPad[sdl::PadX] = sdl::PadKey::Alt;
    sdl::saveSettings();
    ASSERT_TRUE(parse(readText(ini), now, problem)) << problem;
    EXPECT_FALSE(now.fullscreen) << "the other game's later change was undone";
    EXPECT_EQ(now.picture, sdl::PictureMode::Square);
    EXPECT_EQ(now.menuPad[sdl::PadX], sdl::PadKey::Alt);
    std::filesystem::remove_all(folder);
}

// Two games save over and over, each its own key, while a third reads the file: every read finds
// a file the game takes, and at the end each game's last change is in the file.
TEST(SdlSettings, TwoGamesSavingAtOnceLoseNothing) {
    std::string folder = sdltest::freshFolder("settings-race");
    std::string ini = folder + "/shiftfight.ini";
    constexpr int Saves = 200;
    const sdl::PadKey turns[3] = {sdl::PadKey::Alt, sdl::PadKey::Y, sdl::PadKey::N};
    pid_t writers[2];
    std::fflush(nullptr);
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            sdl::useSettingsFile(ini.c_str());
            sdl::loadSettings();
            for (int i = 0; i < Saves; ++i) {
                (w == 0 ? sdl::settings().fightPad : sdl::settings().menuPad)[sdl::PadX] =
                    turns[i % 3];
                sdl::saveSettings();
            }
            ::_exit(0);
        }
    }
    int reads = 0, refused = 0, running = 2;
    std::string firstRefused;
    while (running > 0 && reads < 200000) {
        for (pid_t& pid : writers) {
            int status;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                pid = 0;
                --running;
            }
        }
        if (!std::ifstream(ini).good())
            continue; // not written yet
        std::string text = readText(ini);
        ++reads;
        sdl::Settings got;
        std::string problem;
        if (!parse(text, got, problem) && refused++ == 0)
            firstRefused = problem;
    }
    for (pid_t pid : writers) {
        if (pid > 0)
            sdltest::waitForChild(pid, 20000, nullptr);
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(refused, 0) << "of " << reads << " reads; the first: " << firstRefused;
    sdl::Settings last;
    std::string problem;
    ASSERT_TRUE(parse(readText(ini), last, problem)) << problem;
    EXPECT_EQ(last.fightPad[sdl::PadX], turns[(Saves - 1) % 3]) << "the first game's last change";
    EXPECT_EQ(last.menuPad[sdl::PadX], turns[(Saves - 1) % 3]) << "the second game's last change";
    std::filesystem::remove_all(folder);
}

// A save waits for the lock another game holds while it saves, and goes on when it is let go.
TEST(SdlSettings, ASaveWaitsForAnotherGamesSave) {
    std::string folder = sdltest::freshFolder("settings-lock");
    std::string ini = folder + "/shiftfight.ini";
    int lock = ::open((ini + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::fflush(nullptr);
    pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        ::close(lock); // the parent's lock stays held: it is the parent's open of the file
        sdl::useSettingsFile(ini.c_str());
        sdl::loadSettings();
        sdl::settings().fullscreen = true;
        sdl::saveSettings();
        ::_exit(0);
    }
    bool written = false;
    for (int i = 0; i < 40 && !written; ++i) {
        ::usleep(5000);
        written = std::ifstream(ini).good();
    }
    EXPECT_FALSE(written) << "saved while another game held the lock";
    ::close(lock);
    sdltest::ChildEnd end = sdltest::waitForChild(saver, 20000, nullptr);
    EXPECT_TRUE(end.ended && end.status == 0);
    sdl::Settings now;
    std::string problem;
    ASSERT_TRUE(parse(readText(ini), now, problem)) << problem;
    EXPECT_TRUE(now.fullscreen);
    std::filesystem::remove_all(folder);
}

} // namespace

// sdl_settings_test.cpp — shiftfight.ini in the window: a malformed file is reported once at the
// window's start, kept aside and replaced by the defaults; F10 and F11 are kept across starts.
// (The text and the store themselves: tests/port/port_settings_test.cpp.)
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

#include "platform/port/port.h"
#include "platform/port/settings_file.h"
#include "sdl/window_fixture.h"
#include "support/settings_files.h"

namespace {

using sdltest::WindowTest;

using settingsfiles::parse;
using settingsfiles::readText;
using settingsfiles::writeText;

TEST_F(WindowTest, MalformedFileIsReportedOnceAndReplacedByTheDefaults) {
    // The settings file is read when the platform starts, so the window already open has to be
    // closed before another file can be tried.
    platform::shutdown();
    std::string ini = folder + "/shiftfight.ini";
    writeText(ini, "[window]\npicture = blurry\n");
    for (int start = 0; start < 2; ++start) {
        port::useSettingsFile(ini.c_str());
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
        port::Settings now;
        std::string problem;
        EXPECT_TRUE(parse(readText(ini), now, problem)) << problem;
        port::Settings defaults = port::defaultSettings();
        // Comparing bytes takes in each field without naming it, along with any padding between
        // them.
        EXPECT_EQ(std::memcmp(&now, &defaults, sizeof now), 0);
        platform::shutdown();
    }
    // The last pass shut the platform down; it is started again so that the test ends with it
    // running, as it began.
    ASSERT_TRUE(platform::init());
}

TEST_F(WindowTest, PictureModeAndFullscreenAreKeptAcrossStarts) {
    std::string ini = folder + "/shiftfight.ini";
    EXPECT_FALSE(std::ifstream(ini).good()) << "nothing written before a change";
    pushKey(SDL_SCANCODE_F10, true); // sharp -> integer
    pushKey(SDL_SCANCODE_F10, false);
    pushKey(SDL_SCANCODE_F11, true); // fullscreen
    pushKey(SDL_SCANCODE_F11, false);
    // The keys are only queued until this runs, so the file can be read no earlier.
    pump();
    std::string text = readText(ini);
    EXPECT_NE(text.find("picture = integer"), std::string::npos) << text;
    EXPECT_NE(text.find("fullscreen = yes"), std::string::npos) << text;
    platform::shutdown();
    port::useSettingsFile(ini.c_str());
    ASSERT_TRUE(platform::init());
    // SDL's desktop fullscreen flag includes this bit, so either kind of fullscreen passes.
    EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(port::settings().picture, port::PictureMode::Integer43);
}

} // namespace

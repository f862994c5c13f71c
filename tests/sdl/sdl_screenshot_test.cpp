// sdl_screenshot_test.cpp — F12 and Print Screen in the window save the picture presented and
// name it in the title; on a full disk the title says so and nothing is left behind. (The
// pictures themselves and their files are the port's: tests/port/port_screenshot_test.cpp.)
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/launch.h"
#include "platform/pc/picture.h"
#include "platform/port/screenshot_files.h"
#include "sdl/window_fixture.h"
#include "support/full_disk.h"
#include "support/platform_skip.h"
#include "support/png_back.h"

namespace {

using sdltest::WindowTest;

using testpng::readBack;

TEST_F(WindowTest, F12SavesThePictureShownAndNamesItInTheTitle) {
    platform::setVideoMode(0x13);
    uint8_t* screen = platform::screen();
    // Every pixel holds its row number, so pixel 32000 is 100 and a shifted or flipped picture
    // would not compare equal.
    for (int i = 0; i < platform::ScreenBytes; ++i)
        screen[i] = uint8_t(i / 320);
    uint8_t grey[768];
    // Three bytes make one colour, all alike, and the mask keeps them in the DAC's range of 0 to
    // 63: byte 300 belongs to colour 100 and becomes 100 & 63 = 36.
    for (int i = 0; i < 768; ++i)
        grey[i] = uint8_t((i / 3) & 63);
    platform::setDac(0, 256, grey);
    pump(); // presented: the screenshot is of the picture the player sees
    pushKey(SDL_SCANCODE_F12, true);
    pushKey(SDL_SCANCODE_F12, false);
    pushKey(SDL_SCANCODE_PRINTSCREEN, true);
    pushKey(SDL_SCANCODE_PRINTSCREEN, false);
    testing::internal::CaptureStderr();
    pump();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(platform::keyWaiting()) << "the game never sees the screenshot keys";
    std::string shots = folder + "/pictures/shiftfight";
    int small = 0, big = 0;
    std::string name;
    // The folder is listed in no fixed order, so files are told apart by name and counted. The
    // scaled copies are only counted, as their pixels do not match the screen's one for one.
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        std::string file = entry.path().filename().string();
        if (file.find("-1280x960.png") != std::string::npos) {
            ++big;
            continue;
        }
        ++small;
        name = entry.path().string();
        auto p = readBack(name);
        EXPECT_EQ(std::memcmp(p->pixels, screen, platform::ScreenBytes), 0) << file;
        // Entry 300 is the red of colour 100, the 36 set above widened to eight bits.
        EXPECT_EQ(p->palette[3 * 100], pc::dacTo8(100 & 63));
    }
    EXPECT_EQ(small, 2) << "one for each key, two names in one second";
    EXPECT_EQ(big, 2);
    std::string title = SDL_GetWindowTitle(window());
    // The title is matched only up to the fixed start of the file name, as the rest varies.
    EXPECT_NE(title.find("saved " + shots + "/shiftfight-"), std::string::npos) << title;
}

using fulldisk::filesIn;
using fulldisk::FileSizeLimit;
using fulldisk::joined;

TEST_F(WindowTest, F12OnAFullDiskSaysNoScreenshotAndLeavesNothing) {
    SKIP_ON_WINDOWS(NO_FILE_SIZE_LIMIT);
    platform::setVideoMode(0x13);
    uint8_t* screen = platform::screen();
    // The value grows by 7 per pixel and by 1 more per row, kept to eight bits: pixel 320 is 2241,
    // stored as 193.
    for (int i = 0; i < platform::ScreenBytes; ++i)
        screen[i] = uint8_t(i * 7 + i / 320);
    pump();
    std::string shots = folder + "/pictures/shiftfight";
    {
        // The limit lasts for this block only and has to cover pump, because the pushed keys are
        // just queued until then. It is lifted before the checks run.
        FileSizeLimit full(2000);
        pushKey(SDL_SCANCODE_F12, true);
        pushKey(SDL_SCANCODE_F12, false);
        pump();
    }
    std::string title = SDL_GetWindowTitle(window());
    EXPECT_NE(title.find("no screenshot"), std::string::npos) << title;
    // An empty list rules out a partly written picture as well as a finished one.
    EXPECT_EQ(joined(filesIn(shots)), "") << "left behind";
}

} // namespace

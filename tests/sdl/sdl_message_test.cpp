// sdl_message_test.cpp — a high score that could not be saved is told to the player: a line on
// standard error and a message over the bottom of the picture for a few seconds, drawn by the
// window over the picture (the game's screen memory stays as it was), gone again afterwards.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/port/port.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_port.h"
#include "platform/sdl/window.h"
#include "sdl/window_fixture.h"

namespace {

class MessageTest : public sdltest::WindowTest {
  protected:
    // The window's surface, as rows of bytes.
    static std::vector<std::vector<uint8_t>> shownRows() {
        std::vector<std::vector<uint8_t>> rows;
        SDL_Surface* s = SDL_GetWindowSurface(window());
        if (!s)
            return rows;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            rows.emplace_back(row, row + s->w * s->format->BytesPerPixel);
        }
        return rows;
    }
    // A picture of squares, shown (and drawn again by every redraw).
    void showPicture() {
        static pc::VideoState v;
        v.mode = 0x13;
        for (int i = 0; i < platform::ScreenBytes; ++i)
            v.screen[i] = uint8_t(i % 320 / 8 + i / 320 / 8 * 3);
        for (int i = 0; i < 768; ++i)
            v.dac[i] = uint8_t((i * 7) & 63);
        v.panning = 0;
        sdl::displayPicture(v);
        // The game's own screen, which nothing over the picture may touch.
        for (int i = 0; i < platform::ScreenBytes; ++i)
            platform::screen()[i] = uint8_t(i * 13);
    }
    // Lets the window take its events a few times: a redraw asked for during one pump is drawn
    // in the next.
    static void settle() {
        for (int i = 0; i < 4; ++i) {
            SDL_Delay(5);
            platform::service();
        }
    }
};

// The first row (from the top) where a and b differ, or -1.
int firstDifferentRow(const std::vector<std::vector<uint8_t>>& a,
                      const std::vector<std::vector<uint8_t>>& b) {
    for (size_t y = 0; y < a.size() && y < b.size(); ++y) {
        if (a[y] != b[y])
            return int(y);
    }
    return a.size() == b.size() ? -1 : 0;
}

TEST_F(MessageTest, AFailedSaveIsToldOnStandardErrorAndOverThePicture) {
    showPicture();
    settle();
    std::vector<std::vector<uint8_t>> before = shownRows();
    ASSERT_FALSE(before.empty());
    std::vector<uint8_t> screen(platform::screen(), platform::screen() + platform::ScreenBytes);
    ASSERT_NE(screen[1], screen[2]);

    testing::internal::CaptureStderr();
    port::tellScoreSaved(true, "");
    settle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(firstDifferentRow(shownRows(), before), -1) << "a save that worked shows nothing";

    testing::internal::CaptureStderr();
    port::tellScoreSaved(false, "another program holds the file");
    settle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "shiftfight: the high score was not saved: another program holds the file\n");
    std::vector<std::vector<uint8_t>> shown = shownRows();
    int first = firstDifferentRow(shown, before);
    EXPECT_GE(first, int(before.size()) * 3 / 4) << "the message lies over the bottom only";
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), platform::screen()))
        << "the game's screen memory is untouched";
}

TEST_F(MessageTest, TheMessageGoesAfterItsTime) {
    showPicture();
    settle();
    std::vector<std::vector<uint8_t>> before = shownRows();
    port::showMessage("not saved: the disk refused the write", 150);
    sdl::redrawWindow();
    settle();
    EXPECT_NE(firstDifferentRow(shownRows(), before), -1) << "shown at once";
    SDL_Delay(200);
    settle();
    EXPECT_EQ(firstDifferentRow(shownRows(), before), -1) << "and gone, leaving nothing behind";
}

} // namespace

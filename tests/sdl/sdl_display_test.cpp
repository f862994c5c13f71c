// sdl_display_test.cpp — the window without a renderer draws only what changed, so what it
// shows after a run of pictures must be what one whole drawing of the last picture shows: in
// every picture mode, at the window's first size and after a resize, after the pause's overlay
// came and went, and with the VGA monitor look; the look turned off again leaves the picture
// exactly as it is without it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/port/pause.h"
#include "platform/port/port.h"
#include "platform/sdl/sdl_display.h"
#include "sdl/window_fixture.h"

namespace {

std::unique_ptr<pc::VideoState> picture() {
    auto v = std::make_unique<pc::VideoState>();
    v->mode = 0x13;
    for (int i = 0; i < platform::ScreenBytes; ++i)
        v->screen[i] = uint8_t(i % 320 * 3 + i / 320 * 7);
    for (int i = 0; i < 768; ++i)
        v->dac[i] = uint8_t((i * 11) & 63);
    v->panning = 0;
    return v;
}

// Pictures that change a little each: a sprite moving, a column at the right edge, a colour.
void playChanges(pc::VideoState& v, int frames) {
    for (int f = 0; f < frames; ++f) {
        for (int y = 60; y < 90; ++y) {
            for (int x = 0; x < 24; ++x)
                v.screen[y * 320 + 40 + f * 9 + x] = uint8_t(200 + x);
        }
        v.screen[(150 + f) * 320 + 319] = uint8_t(f);
        if (f == 2)
            v.dac[3 * 200] = 63; // every pixel of colour 200 changes
        sdl::displayPicture(v);
    }
}

struct SizeCase {
    port::PictureMode mode;
    int width, height;
};

// What the window's surface holds.
class DisplayTest : public sdltest::WindowTest {
  protected:
    static std::vector<uint8_t> shown() {
        SDL_Surface* s = SDL_GetWindowSurface(window());
        std::vector<uint8_t> bytes;
        if (!s)
            return bytes;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            bytes.insert(bytes.end(), row, row + s->w * s->format->BytesPerPixel);
        }
        return bytes;
    }

    // At each size and mode: a picture shown, then changes played on it, leave in the window what
    // a whole redraw of the last picture leaves.
    template <size_t N> static void expectChangesDrawnAsTheWhole(const SizeCase (&cases)[N]) {
        for (const SizeCase& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << int(c.mode) << " " << c.width << "x" << c.height);
            SDL_SetWindowSize(window(), c.width, c.height);
            sdl::displaySetMode(c.mode);
            auto v = picture();
            sdl::displayPicture(*v);
            playChanges(*v, 6);
            std::vector<uint8_t> parts = shown();
            sdl::displayRedraw();
            std::vector<uint8_t> whole = shown();
            ASSERT_FALSE(whole.empty());
            EXPECT_TRUE(parts == whole);
        }
    }
};

TEST_F(DisplayTest, WhatChangedDrawnAloneLooksAsTheWholePictureDrawn) {
    using M = port::PictureMode;
    const SizeCase cases[] = {{M::Sharp43, 960, 720},    {M::Integer43, 960, 720},
                              {M::Square, 960, 720},     {M::Sharp43, 1200, 600},
                              {M::Integer43, 1200, 600}, {M::Square, 1200, 600}};
    expectChangesDrawnAsTheWhole(cases);
}

TEST_F(DisplayTest, WithTheLookWhatChangedDrawnAloneLooksAsTheWholePictureDrawn) {
    using M = port::PictureMode;
    const SizeCase cases[] = {{M::Sharp43, 960, 720},
                              {M::Sharp43, 1600, 1200},
                              {M::Integer43, 1300, 1000},
                              {M::Square, 1001, 777}};
    sdl::displaySetLook(true);
    expectChangesDrawnAsTheWhole(cases);
    sdl::displaySetLook(false);
}

// Turned on, pictures shown with it, turned off: the next picture (the first one again, the
// display told of nothing but the look) is drawn whole, as it was before the look came.
TEST_F(DisplayTest, TheLookTurnedOffLeavesThePictureAsWithoutIt) {
    SDL_SetWindowSize(window(), 1600, 1200);
    sdl::displaySetMode(port::PictureMode::Sharp43);
    sdl::displaySetLook(false);
    auto v = picture();
    sdl::displayPicture(*v);
    sdl::displayRedraw();
    std::vector<uint8_t> without = shown();
    sdl::displaySetLook(true);
    sdl::displayPicture(*v);
    EXPECT_FALSE(shown() == without) << "the look drawn at once";
    auto moved = picture();
    playChanges(*moved, 3);
    sdl::displayPicture(*v);
    sdl::displaySetLook(false);
    sdl::displayPicture(*v);
    EXPECT_TRUE(shown() == without);
    SDL_SetWindowSize(window(), 960, 720);
}

TEST_F(DisplayTest, ThePausesOverlayLeavesNothingBehind) {
    auto v = picture();
    sdl::displayPicture(*v);
    std::vector<uint8_t> before = shown();
    port::pauseGame();
    sdl::displayRedraw();
    EXPECT_FALSE(shown() == before); // dimmed, with the word over it
    port::resumeGame();
    playChanges(*v, 3);
    std::vector<uint8_t> parts = shown();
    sdl::displayRedraw();
    EXPECT_TRUE(parts == shown());
}

} // namespace

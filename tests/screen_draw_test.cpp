// Opaque blits, glyph cells, the clock, two-digit numbers and names on the screen.
#include <cstring>
#include <string>

#include "gfx/screen_draw.h"
#include "support/machine_reset.h"
#include "support/test_scene.h"

namespace {

// A scene whose image 11 and 12 are glyph strips: every pixel of cell c holds c + 1 (cell width
// 6 for image 11, 10 for image 12), and image 0 is a 4 x 3 picture of 0s and 7s.
SceneWriter glyphScene(int cellWidth12) {
    SceneWriter w;
    w.background.assign(slf::BackgroundBytes, 0);
    std::vector<uint8_t> pic = {0, 7, 0, 7, 7, 0, 7, 0, 0, 0, 7, 7};
    addImageEntry(w, addImage(w, 4, 3, pic.data()));
    for (int i = 1; i < 11; ++i)
        addImageEntry(w, w.images[0].image);
    auto strip = [&](int cells, int cw, int h) {
        std::vector<uint8_t> px(size_t(cells * cw) * h);
        for (int r = 0; r < h; ++r) {
            for (int x = 0; x < cells * cw; ++x)
                px[size_t(r) * size_t(cells * cw) + size_t(x)] = uint8_t(x / cw + 1);
        }
        return addImage(w, uint16_t(cells * cw), uint16_t(h), px.data());
    };
    addImageEntry(w, strip(10, 6, 8));
    addImageEntry(w, strip(27, cellWidth12, 8));
    return w;
}

class ScreenDraw : public FreshMachine {
  protected:
    uint8_t* screen() { return platform::screen(); }
    // The cell drawn at (x, y): its pixel value - 1.
    int cellAt(int x, int y) { return screen()[y * 320 + x] - 1; }
};

TEST_F(ScreenDraw, ClockDigits) {
    auto s = loadBytes(buildScene(glyphScene(10)));
    struct Case {
        int32_t seconds;
        int digits[4];
    } cases[] = {{0, {0, 0, 0, 0}},    {59, {0, 0, 5, 9}},   {60, {0, 1, 0, 0}},
                 {3599, {5, 9, 5, 9}}, {6000, {0, 0, 0, 0}}, {754, {1, 2, 3, 4}}};
    const int xs[4] = {272, 283, 299, 310};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        std::memset(screen(), 0xEE, platform::ScreenBytes);
        drawClock(sceneImageOrNone(*s->scene, 12), c.seconds);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cellAt(xs[i], 2), c.digits[i]);
        // The colon's columns between the digits stay as the panel drew them.
        for (int x : {282, 293, 298, 309})
            EXPECT_EQ(screen()[2 * 320 + x], 0xEE);
    }
}

TEST_F(ScreenDraw, TwoDigitsAndNames) {
    auto s = loadBytes(buildScene(glyphScene(6)));
    drawTwoDigits(sceneImageOrNone(*s->scene, 11), 7, 10, 20);
    EXPECT_EQ(cellAt(10, 20), 0);
    EXPECT_EQ(cellAt(17, 20), 7);
    drawTwoDigits(sceneImageOrNone(*s->scene, 11), 32, 10, 40);
    EXPECT_EQ(cellAt(10, 40), 3);
    EXPECT_EQ(cellAt(17, 40), 2);

    char bob[16] = "bob-1";
    drawName(sceneImageOrNone(*s->scene, 12), bob, 0, 100);
    EXPECT_STREQ(bob, "BOB-1");
    const int cells[5] = {2, 15, 2, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cellAt(6 * i, 100), cells[i]);

    char spaces[16] = "             "; // 13 spaces
    drawName(sceneImageOrNone(*s->scene, 12), spaces, 0, 120);
    EXPECT_EQ(std::string(spaces), std::string(12, ' '));
    char longName[16] = "abcdefghijklmno";
    drawName(sceneImageOrNone(*s->scene, 12), longName, 0, 140);
    EXPECT_STREQ(longName, "ABCDEFGHIJKL");
    EXPECT_EQ(cellAt(66, 140), 12);
    EXPECT_EQ(screen()[140 * 320 + 72], 0); // nothing behind the 12th letter
}

TEST_F(ScreenDraw, ImagesTheSceneLacksDrawNothingButTheNameIsStillCut) {
    auto s = loadBytes(buildScene(oneImageScene(4, 4, 1)));
    std::memset(screen(), 0xEE, platform::ScreenBytes);
    drawClock(sceneImageOrNone(*s->scene, 12), 754);
    drawTwoDigits(sceneImageOrNone(*s->scene, 11), 42, 10, 20);
    char name[16] = "abcdefghijklmno";
    drawName(sceneImageOrNone(*s->scene, 12), name, 0, 100);
    EXPECT_STREQ(name, "ABCDEFGHIJKL");
    drawImage(sceneImageOrNone(*s->scene, 1), 0, 0);
    drawCell(sceneImageOrNone(*s->scene, -1), 0, 0, 0, 6);
    for (uint32_t i = 0; i < platform::ScreenBytes; ++i)
        ASSERT_EQ(screen()[i], 0xEE) << i;
}

TEST_F(ScreenDraw, CellsAndImagesAreOpaqueAndStayOnTheScreen) {
    auto s = loadBytes(buildScene(glyphScene(10)));
    drawCell(sceneImage(*s->scene, 12), 0, 0, 3, 10);
    EXPECT_EQ(screen()[0], 4); // columns 30..39 of the strip hold cell 3
    EXPECT_EQ(screen()[9], 4);
    EXPECT_EQ(screen()[10], 0);

    std::memset(screen(), 0xEE, platform::ScreenBytes);
    drawImage(sceneImage(*s->scene, 0), 100, 50);
    EXPECT_EQ(screen()[50 * 320 + 100], 0); // a 0 pixel is written too
    EXPECT_EQ(screen()[50 * 320 + 101], 7);
    // At the corners the picture is cut, never written past the screen (the sanitizers watch).
    drawImage(sceneImage(*s->scene, 0), 318, 198);
    EXPECT_EQ(screen()[198 * 320 + 318], 0);
    EXPECT_EQ(screen()[198 * 320 + 319], 7);
    drawImage(sceneImage(*s->scene, 0), -2, -1);
    EXPECT_EQ(screen()[0], 7); // row 1, column 2 of the picture
    drawCell(sceneImage(*s->scene, 12), 315, 195, 9, 10);
    EXPECT_EQ(screen()[199 * 320 + 319], 10);
    drawCell(sceneImage(*s->scene, 12), 0, 0, 40, 10); // no such cell: nothing read or written
}

} // namespace

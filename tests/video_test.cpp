// Mode switches, palette uploads paced by the retrace, and the screen effects.
#include <cstring>

#include "gfx/video.h"
#include "support/machine_reset.h"
#include "support/test_scene.h"

namespace {

class Video : public FreshMachine {
  protected:
    std::unique_ptr<LoadedScene> loaded = loadBytes(buildScene(oneImageScene(4, 4, 1)));
    const uint8_t* palette() { return loaded->scene->palette; }
    void SetUp() override {
        FreshMachine::SetUp();
        std::memset(workingPalette, 0, sizeof workingPalette);
        // A palette with every component at 63 except entry 0.
        uint8_t* pal = loaded->area.get() + 32;
        for (int i = 3; i < 768; ++i)
            pal[i] = 63;
    }
    // Display refreshes that passed since t0.
    static uint64_t refreshesSince(uint64_t t0) {
        return (platform::nowMicros() - t0) * 70 / 1000000;
    }
};

TEST_F(Video, EnteringMode13hSetsTheScenePaletteEachTime) {
    setVideoMode(palette(), 0x13);
    EXPECT_EQ(platform::dac()[5], 63);
    platform::setDac(0, 256, workingPalette);
    setVideoMode(palette(), 0x13);
    EXPECT_EQ(0, std::memcmp(platform::dac(), palette(), 768));
    EXPECT_EQ(platform::videoMode(), 0x13);
}

TEST_F(Video, EffectNumbersOutsideTheTableDoNothing) {
    setVideoMode(palette(), 0x13);
    uint64_t t0 = platform::nowMicros();
    for (int16_t n : {0, 5, -1})
        playScreenEffect(palette(), n);
    EXPECT_EQ(platform::nowMicros(), t0);
    EXPECT_EQ(0, std::memcmp(platform::dac(), palette(), 768));
}

TEST_F(Video, RedFlashThenFadeBackInFiveUploads) {
    setVideoMode(palette(), 0x13);
    playScreenEffect(palette(), RedFlash);
    for (int i = 1; i < 256; ++i) {
        EXPECT_EQ(platform::dac()[i * 3], 63);
        EXPECT_EQ(platform::dac()[i * 3 + 1], 0);
        EXPECT_EQ(platform::dac()[i * 3 + 2], 0);
    }
    uint64_t t0 = platform::nowMicros();
    playScreenEffect(palette(), FadeBack);
    EXPECT_EQ(0, std::memcmp(platform::dac(), palette(), 768));
    // Five uploads of four batches, one batch per refresh.
    uint64_t r = refreshesSince(t0);
    EXPECT_GE(r, 19u);
    EXPECT_LE(r, 20u);
}

TEST_F(Video, FadeBackWithNothingBelowUploadsNothing) {
    std::memcpy(workingPalette, palette(), 768);
    uint64_t t0 = platform::nowMicros();
    fadeBack(palette(), 15);
    EXPECT_EQ(platform::nowMicros(), t0);
}

TEST_F(Video, FadeBackFromBlackClimbsByTheStep) {
    // From an all-black working palette: 15, 30, 45, 60, then the last 3: five uploads.
    uint64_t t0 = platform::nowMicros();
    fadeBack(palette(), 15);
    EXPECT_EQ(0, std::memcmp(workingPalette, palette(), 768));
    uint64_t r = refreshesSince(t0);
    EXPECT_GE(r, 19u);
    EXPECT_LE(r, 20u);
    // A step of 40 runs at most floor(63 / 40) + 1 = 2 passes and stops short of 63.
    std::memset(workingPalette, 0, sizeof workingPalette);
    fadeBack(palette(), 40);
    EXPECT_EQ(workingPalette[5], 63);
    std::memset(workingPalette, 0, sizeof workingPalette);
    fadeBack(palette(), 20);
    EXPECT_EQ(workingPalette[5], 63); // 20, 40, 60, 63 in four passes
    std::memset(workingPalette, 0, sizeof workingPalette);
    fadeBack(palette(), 30);
    EXPECT_EQ(workingPalette[5], 63); // 30, 60, 63: three passes allowed
}

TEST_F(Video, FadeOutReachesBlackAndFadeInComesBack) {
    setVideoMode(palette(), 0x13);
    uint64_t t0 = platform::nowMicros();
    fadeOut(palette());
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(platform::dac()[i], 0);
    EXPECT_GE(refreshesSince(t0), 251u); // 63 uploads of 4 refreshes
    fadeIn(palette());
    EXPECT_EQ(0, std::memcmp(platform::dac(), palette(), 768));
}

TEST_F(Video, PanningTakesThreeBitsAndShakeEndsAtZero) {
    setPixelPanning(9);
    EXPECT_EQ(platform::panning(), 1);
    setPixelPanning(6);
    EXPECT_EQ(platform::panning(), 6);
    uint64_t t0 = platform::nowMicros();
    playScreenEffect(palette(), Shake);
    EXPECT_EQ(platform::panning(), 0);
    // 2 x (10 + 10) ms + 2 x (50 + 50) ms of pauses plus eight retrace waits.
    uint64_t ms = (platform::nowMicros() - t0) / 1000;
    EXPECT_GE(ms, 240u);
    EXPECT_LE(ms, 240u + 8 * 15u);
}

// The tick handler waits while a palette is sent: ticks that fall due meanwhile run after it.
uint32_t hookedTicks = 0;
bool sawHalfPalette = false;
void countTick() {
    ++hookedTicks;
    if (platform::dac()[3] != platform::dac()[3 * 200])
        sawHalfPalette = true;
}

TEST_F(Video, UploadHoldsInterruptsOff) {
    hookedTicks = 0;
    platform::setVector(platform::UserTickVector, countTick);
    uint32_t before = hookedTicks;
    platform::disableInterrupts();
    platform::waitMillis(200); // about four ticks fall due
    EXPECT_EQ(hookedTicks, before);
    platform::enableInterrupts();
    EXPECT_GE(hookedTicks, before + 3);
    // Four batches over four refreshes: a tick falls due inside most uploads, yet the handler
    // only ever sees a palette sent whole.
    setVideoMode(palette(), 0x13);
    sawHalfPalette = false;
    uint32_t ticks = hookedTicks;
    for (int i = 0; i < 20; ++i) {
        std::memset(workingPalette, i % 2 ? 63 : 20, sizeof workingPalette);
        uploadPalette(0, 256, workingPalette, 64);
    }
    EXPECT_GE(hookedTicks, ticks + 20); // 80 refreshes hold about 20 ticks, none lost
    EXPECT_FALSE(sawHalfPalette);
}

} // namespace

// video.cpp — mode switches, palette uploads and the four screen effects.
#include "gfx/video.h"

#include <cstring>

#include "common/trace.h"
#include "platform/platform.h"

// Shared by the effects below, so their order matters: fadeOut and redFlash reload it from the
// scene palette, while fadeIn and fadeBack climb from whatever the previous effect left in it.
uint8_t workingPalette[768];

void setVideoMode(const uint8_t* scenePalette, uint8_t mode) {
    platform::setVideoMode(mode);
    if (mode == 0x13)
        platform::setDac(0, 256, scenePalette); // one block, no retrace wait
}

void waitVerticalRetrace() {
    platform::waitVerticalRetrace();
}

// batch must be above 0 or the loop never advances. 256 entries in batches of 64 cost four retrace
// waits; a remainder goes out as a shorter last batch.
void uploadPalette(int first, int count, const uint8_t* palette, int batch) {
    platform::disableInterrupts();
    for (int i = first; i < first + count; i += batch) {
        int n = first + count - i < batch ? first + count - i : batch;
        waitVerticalRetrace();
        platform::setDac(i, n, palette + i * 3);
    }
    platform::enableInterrupts();
}

void setPixelPanning(uint8_t value) {
    waitVerticalRetrace();
    platform::setPanning(value & 7);
}

void fadeOut(const uint8_t* scenePalette) {
    std::memcpy(workingPalette, scenePalette, 768);
    // DAC components run from 0 to 63, so 63 decrements bring even the brightest to 0. A component
    // of 40 gets there after 40 steps and stays.
    for (int step = 0; step < 63; ++step) {
        for (uint8_t& c : workingPalette) {
            if (c > 0)
                --c;
        }
        uploadPalette(0, 256, workingPalette, 64);
    }
}

void fadeIn(const uint8_t* scenePalette) {
    for (int step = 0; step < 63; ++step) {
        for (int i = 0; i < 768; ++i) {
            // Components only rise, so one already above its target keeps its value.
            if (workingPalette[i] < scenePalette[i])
                ++workingPalette[i];
        }
        uploadPalette(0, 256, workingPalette, 64);
    }
}

void redFlash(const uint8_t* scenePalette) {
    std::memcpy(workingPalette, scenePalette, 768);
    for (int i = 0; i < 256; ++i) {
        workingPalette[i * 3 + 1] = 0;
        workingPalette[i * 3 + 2] = 0;
    }
    uploadPalette(0, 256, workingPalette, 64);
}

void fadeBack(const uint8_t* scenePalette, int step) {
    // Enough passes for the widest gap, 63: a step of 15 gives 5, lifting a component through 15,
    // 30, 45 and 60 to 63. step must not be 0.
    int passes = 63 / step + 1;
    for (int pass = 0; pass < passes; ++pass) {
        int largest = 0;
        for (int i = 0; i < 768; ++i) {
            int diff = int(scenePalette[i]) - int(workingPalette[i]);
            if (diff > largest)
                largest = diff;
            if (diff > 0)
                workingPalette[i] = uint8_t(workingPalette[i] + (diff < step ? diff : step));
        }
        // Nothing was left to raise, so the upload and its retrace waits are skipped.
        if (largest == 0)
            return;
        uploadPalette(0, 256, workingPalette, 64);
    }
}

void playScreenEffect(const uint8_t* scenePalette, int16_t number) {
    if (number >= FadeOutIn && number <= FadeBack)
        traceScreenEffect(number);
    switch (number) {
    case FadeOutIn:
        fadeOut(scenePalette);
        platform::waitMillis(100);
        fadeIn(scenePalette);
        break;
    case Shake:
        // Two quick jolts, then two slower ones; each ends at panning 0, leaving the picture in
        // place. The retrace waits add to the pauses.
        for (int i = 0; i < 2; ++i) {
            setPixelPanning(6);
            platform::waitMillis(10);
            setPixelPanning(0);
            platform::waitMillis(10);
        }
        for (int i = 0; i < 2; ++i) {
            setPixelPanning(4);
            platform::waitMillis(50);
            setPixelPanning(0);
            platform::waitMillis(50);
        }
        break;
    case RedFlash:
        redFlash(scenePalette);
        break;
    case FadeBack:
        fadeBack(scenePalette, 15);
        break;
    default:
        break;
    }
}

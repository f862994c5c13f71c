// picture.cpp — turns the screen, DAC and panning into the picture a player sees.
#include "platform/pc/picture.h"

#include <cstring>

namespace {

template <typename Put> void walkPicture(const pc::VideoState& video, Put put) {
    if (video.mode != 0x13) {
        for (int i = 0; i < platform::ScreenBytes; ++i)
            put(i, 0, 0, 0);
        return;
    }
    int shift = (video.panning & 7) / 2;
    for (int i = 0; i < platform::ScreenBytes; ++i) {
        int src = i + shift;
        uint8_t index = src < platform::ScreenBytes ? video.screen[src] : 0;
        const uint8_t* c = &video.dac[index * 3];
        put(i, pc::dacTo8(c[0]), pc::dacTo8(c[1]), pc::dacTo8(c[2]));
    }
}

} // namespace

namespace pc {

void renderPicture(const VideoState& video, uint8_t* rgb) {
    walkPicture(video, [rgb](int i, uint8_t r, uint8_t g, uint8_t b) {
        rgb[i * 3] = r;
        rgb[i * 3 + 1] = g;
        rgb[i * 3 + 2] = b;
    });
}

void renderPictureArgb(const VideoState& video, uint32_t* argb) {
    walkPicture(video, [argb](int i, uint8_t r, uint8_t g, uint8_t b) {
        argb[i] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    });
}

} // namespace pc

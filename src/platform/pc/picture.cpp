// picture.cpp — turns the screen, DAC and panning into the picture a player sees.
#include "platform/pc/picture.h"

#include <cstring>

namespace {

// Calls put once per pixel in screen order in both modes, so a caller's buffer is always filled
// completely.
template <typename Put> void walkPicture(const pc::VideoState& video, Put put) {
    if (video.mode != 0x13) {
        for (int i = 0; i < platform::ScreenBytes; ++i)
            put(i, 0, 0, 0);
        return;
    }
    // Only the low three bits count, in half pixels, and an odd half is dropped: panning 6 and 7
    // both give a shift of 3.
    int shift = (video.panning & 7) / 2;
    for (int i = 0; i < platform::ScreenBytes; ++i) {
        // The offset runs straight across row ends: with a shift of 3, pixel 319 reads byte 322,
        // column 2 of the second row.
        int src = i + shift;
        // Only the last shift pixels of the bottom row run past the screen; they take colour 0,
        // which the DAC need not hold as black.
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
    // Through a table of the 256 colours: a lookup a pixel instead of three conversions.
    if (video.mode != 0x13) {
        for (int i = 0; i < platform::ScreenBytes; ++i)
            argb[i] = 0xFF000000u;
        return;
    }
    uint32_t colour[256];
    for (int c = 0; c < 256; ++c) {
        const uint8_t* d = &video.dac[c * 3];
        colour[c] =
            0xFF000000u | uint32_t(dacTo8(d[0])) << 16 | uint32_t(dacTo8(d[1])) << 8 | dacTo8(d[2]);
    }
    int shift = (video.panning & 7) / 2;
    // Splitting the loop at n keeps the bounds test out of the per-pixel work; the tail must stay
    // colour 0 to match renderPicture.
    int n = platform::ScreenBytes - shift;
    for (int i = 0; i < n; ++i)
        argb[i] = colour[video.screen[i + shift]];
    for (int i = n; i < platform::ScreenBytes; ++i)
        argb[i] = colour[0];
}

void renderIndexedPicture(const VideoState& video, IndexedPicture& picture) {
    if (video.mode != 0x13) {
        std::memset(&picture, 0, sizeof picture);
        return;
    }
    for (int i = 0; i < 768; ++i)
        picture.palette8[i] = dacTo8(video.dac[i]);
    int shift = (video.panning & 7) / 2;
    std::memcpy(picture.indices, video.screen + shift, size_t(platform::ScreenBytes - shift));
    // With no shift this clears zero bytes.
    std::memset(picture.indices + platform::ScreenBytes - shift, 0, size_t(shift));
}

bool looksTheSame(const IndexedPicture& a, const IndexedPicture& b) {
    if (std::memcmp(a.indices, b.indices, sizeof a.indices) == 0 &&
        std::memcmp(a.palette8, b.palette8, sizeof a.palette8) == 0)
        return true;
    // Different indices or colours can still show the same picture.
    uint32_t colourA[256], colourB[256];
    for (int c = 0; c < 256; ++c) {
        const uint8_t *pa = &a.palette8[c * 3], *pb = &b.palette8[c * 3];
        colourA[c] = uint32_t(pa[0]) << 16 | uint32_t(pa[1]) << 8 | pa[2];
        colourB[c] = uint32_t(pb[0]) << 16 | uint32_t(pb[1]) << 8 | pb[2];
    }
    // Each index goes through its own palette, so index 5 in one matches index 9 in the other if
    // both give the same RGB. A palette entry that no pixel uses cannot make them differ.
    for (int i = 0; i < platform::ScreenBytes; ++i) {
        if (colourA[a.indices[i]] != colourB[b.indices[i]])
            return false;
    }
    return true;
}

} // namespace pc

// screenshot.h — F12 and Print Screen: the picture as the game made it, in its own colours, for
// every backend. The small picture is the exact one presented (320 x 200 palette indices with
// the DAC's palette, panning applied), the large one the same at 4:3 (each pixel 4 wide and 4 or
// 5 tall, nearest), as the sharp picture mode shows it. Both are indexed PNGs: a pixel keeps its
// palette index. What becomes of them is the backend's (files, a download).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/picture.h"

namespace port {

constexpr int ShotBigWidth = 1280, ShotBigHeight = 960;

struct ScreenshotPictures {
    pc::IndexedPicture small;
    uint8_t big[ShotBigWidth * ShotBigHeight];
};

// The two pictures of a video state.
void screenshotPictures(const pc::VideoState& video, ScreenshotPictures& pictures);

using PngEncoder = bool (*)(std::vector<uint8_t>& out, int width, int height, const uint8_t* pixels,
                            const uint8_t* palette8);

// Both pictures as PNG files' bytes. False when the encoder fails (memory ran out).
bool encodeScreenshot(const pc::VideoState& video, PngEncoder encode, std::vector<uint8_t>& small,
                      std::vector<uint8_t>& big);

// The port key: the picture presented last, encoded and handed to the backend, and the player
// told what became of it.
void takeScreenshot();

} // namespace port

// picture.h — what the display shows: the screen through the DAC, shifted by the panning.
#pragma once

#include <cstdint>

#include "platform/pc/machine.h"

namespace pc {

// 6-bit DAC component to 8 bits, the way a VGA's 6-bit DAC drives full scale.
inline uint8_t dacTo8(uint8_t v) {
    return uint8_t((v & 63) << 2 | (v & 63) >> 4);
}

// Fills rgb (320 x 200 x 3 bytes) with the picture. In mode 13h the panning counts half pixels;
// the columns it uncovers at the right edge show the start of the next scan line, as on a VGA.
// In text mode the picture is black.
void renderPicture(const VideoState& video, uint8_t* rgb);
// The same as 32-bit 0xAARRGGBB pixels.
void renderPictureArgb(const VideoState& video, uint32_t* argb);

// The same picture as palette indices and the 256 colours they show, in 8 bits: what an indexed
// PNG holds, a third of the RGB bytes. In text mode every index is 0 and every colour black.
struct IndexedPicture {
    uint8_t indices[platform::ScreenBytes];
    uint8_t palette8[768];
};
void renderIndexedPicture(const VideoState& video, IndexedPicture& picture);
// Whether a player sees the same colour at every pixel of the two, whatever the indices.
bool looksTheSame(const IndexedPicture& a, const IndexedPicture& b);

} // namespace pc

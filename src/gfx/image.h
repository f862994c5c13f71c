// image.h — a picture as the blitters and the screen draws take it: a record of width, height
// and then height rows of width palette indices, read straight from the loaded scene bytes.
// The scene format hands these out; the graphics code needs nothing else of it.
#pragma once

#include <cstdint>

#include "common/little_endian.h"

struct Image {
    static constexpr uint32_t HeaderBytes = 4; // width and height, 16 bits each

    const uint8_t* record; // the header, pixels behind it
    uint16_t width() const { return le::read16(record); }
    uint16_t height() const { return le::read16(record + 2); }
    const uint8_t* pixels() const { return record + HeaderBytes; }
};

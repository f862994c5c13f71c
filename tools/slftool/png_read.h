// png_read.h — reading a palette-indexed PNG back: the pictures of an extracted scene for
// `slftool build`, and the captures the tests look at.
#pragma once

#include <cstdint>

namespace capture {

// Reads an 8-bit palette-indexed PNG. Returns false unless the file is one. pixels must hold
// maxPixels bytes; width and height are set.
bool readIndexedPng(const char* path, uint8_t* pixels, int maxPixels, int* width, int* height,
                    uint8_t* palette8);

} // namespace capture

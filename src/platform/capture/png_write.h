// png_write.h — PNG files of pictures: RGB as a player sees them, or palette-indexed.
#pragma once

#include <cstdint>
#include <vector>

namespace capture {

// Writes width x height RGB pixels (3 bytes each). Returns false when the file cannot be written.
bool writeRgbPng(const char* path, int width, int height, const uint8_t* rgb);
// zlib's compression level: its default makes the smallest files worth the time; the fastest
// makes a picture of the game about twice as large in a small part of the time.
constexpr int SmallPng = -1;
constexpr int FastPng = 1;

// Writes width x height palette indices with a palette of 256 entries of 8-bit RGB.
bool writeIndexedPng(const char* path, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette8, int level = SmallPng);
// The same PNG (at the smallest size) into out, for a caller that writes the file itself (whole,
// or not at all). Returns false only when memory runs out.
bool encodeIndexedPng(std::vector<uint8_t>& out, int width, int height, const uint8_t* pixels,
                      const uint8_t* palette8);
// Converts a 768-byte palette of 6-bit components to 8-bit ones.
void palette6To8(const uint8_t* palette6, uint8_t* palette8);

} // namespace capture

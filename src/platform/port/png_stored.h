// png_stored.h — a PNG encoder of palette-indexed pictures for a backend without libpng (the
// page's port::Backend::encodePng): the image data in zlib's stored blocks, uncompressed.
#pragma once

#include <cstdint>
#include <vector>

namespace port {

bool encodeStoredPng(std::vector<uint8_t>& out, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette8);

} // namespace port

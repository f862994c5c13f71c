// png_read.cpp — palette-indexed PNG files read through libpng.
#include "tools/slftool/png_read.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace capture {

// pixels must hold maxPixels bytes and palette8 768. width and height are set only on success, but
// a failure during decoding may leave the two buffers partly filled.
bool readIndexedPng(const char* path, uint8_t* pixels, int maxPixels, int* width, int* height,
                    uint8_t* palette8) {
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    // libpng reports errors by jumping back here, so a damaged file met in any later call ends in
    // this cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    // Only 8-bit palette images without interlacing pass, so one pass gives one byte per pixel.
    // The area is multiplied in 64 bits to keep huge dimensions from wrapping below maxPixels.
    bool ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
              png_get_bit_depth(png, info) == 8 && uint64_t(w) * h <= uint64_t(maxPixels) &&
              png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (ok) {
        png_colorp colors = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colors, &count);
        for (int i = 0; i < 256; ++i) {
            // A PNG palette may have fewer than 256 entries; the rest are filled with black.
            png_color c = i < count ? colors[i] : png_color{0, 0, 0};
            palette8[i * 3] = c.red;
            palette8[i * 3 + 1] = c.green;
            palette8[i * 3 + 2] = c.blue;
        }
        // Rows are packed with no padding, so row y starts at y * w.
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, pixels + size_t(y) * w, nullptr);
        *width = int(w);
        *height = int(h);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

} // namespace capture

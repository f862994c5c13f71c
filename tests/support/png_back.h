// png_back.h — a screenshot read back from its file for the tests: the pixels and palette of an
// indexed PNG up to 1280 x 960 (the larger of the two pictures a screenshot saves).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tools/slftool/png_read.h"

namespace testpng {

struct Picture {
    uint8_t pixels[1280 * 960];
    uint8_t palette[768];
    int width = 0, height = 0;
};

// On the heap: the picture is over a megabyte.
inline std::unique_ptr<Picture> readBack(const std::string& path) {
    auto p = std::make_unique<Picture>();
    EXPECT_TRUE(capture::readIndexedPng(path.c_str(), p->pixels, sizeof p->pixels, &p->width,
                                        &p->height, p->palette))
        << path;
    return p;
}

} // namespace testpng

// sdl_scale_test.cpp — the window's CPU scaling gives the very pixels SDL's software renderer gave
// when the window drew through it: the picture as a streaming texture, the integer-only mode
// copied to the box with nearest scaling, the sharp modes blown up by whole factors into a second
// texture and copied to the box with linear scaling. Both are drawn into a surface of the format
// an X11 window has, for a table of boxes, and compared pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/port/picture_scale.h"

namespace {

struct Case {
    port::ScaleFilter filter;
    int width, height;
};

// A picture where every pixel differs from its neighbours in every channel, alpha opaque.
std::vector<uint32_t> patterned() {
    std::vector<uint32_t> p(320 * 200);
    uint32_t seed = 12345;
    for (uint32_t& pixel : p) {
        seed = seed * 1103515245u + 12345u;
        pixel = 0xFF000000u | (seed >> 8 & 0xFFFFFF);
    }
    return p;
}

// What the window drew before: SDL's software renderer, textures as the window made them.
std::vector<uint32_t> throughRenderer(const Case& c, const std::vector<uint32_t>& picture) {
    std::vector<uint32_t> out;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r)
        return out;
    SDL_Texture* texture = nullptr;
    if (c.filter == port::ScaleFilter::Nearest) {
        texture =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_UpdateTexture(texture, nullptr, picture.data(), 320 * 4);
    } else {
        int fx = (c.width + 319) / 320, fy = (c.height + 199) / 200;
        std::vector<uint32_t> blown(size_t(320 * fx) * size_t(200 * fy));
        for (int y = 0; y < 200 * fy; ++y) {
            for (int x = 0; x < 320 * fx; ++x)
                blown[size_t(y) * size_t(320 * fx) + size_t(x)] = picture[(y / fy) * 320 + x / fx];
        }
        texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    320 * fx, 200 * fy);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_UpdateTexture(texture, nullptr, blown.data(), 320 * fx * 4);
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, texture, nullptr, nullptr);
    SDL_RenderPresent(r);
    out.resize(size_t(c.width) * size_t(c.height));
    for (int y = 0; y < c.height; ++y) {
        std::memcpy(&out[size_t(y) * size_t(c.width)],
                    static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                    size_t(c.width) * 4);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return out;
}

TEST(WindowScale, GivesTheRenderersPixels) {
    const Case cases[] = {
        {port::ScaleFilter::Nearest, 320, 240},  {port::ScaleFilter::Nearest, 960, 720},
        {port::ScaleFilter::Nearest, 1280, 960}, {port::ScaleFilter::Nearest, 1600, 1200},
        {port::ScaleFilter::Sharp, 960, 720},    {port::ScaleFilter::Sharp, 800, 600},
        {port::ScaleFilter::Sharp, 1440, 1080},  {port::ScaleFilter::Sharp, 320, 240},
        {port::ScaleFilter::Sharp, 333, 249},    {port::ScaleFilter::Sharp, 1001, 751},
        {port::ScaleFilter::Sharp, 1280, 800},   {port::ScaleFilter::Sharp, 960, 600},
        {port::ScaleFilter::Sharp, 1728, 1080},  {port::ScaleFilter::Sharp, 321, 201},
        {port::ScaleFilter::Sharp, 2560, 1920},
    };
    const std::vector<uint32_t> picture = patterned();
    auto plan = std::make_unique<port::ScalePlan>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.filter == port::ScaleFilter::Nearest ? "nearest " : "sharp ") << c.width
                     << "x" << c.height);
        std::vector<uint32_t> expected = throughRenderer(c, picture);
        ASSERT_FALSE(expected.empty()) << SDL_GetError();
        port::planScale(*plan, c.filter, c.width, c.height);
        std::vector<uint32_t> ours(size_t(c.width) * size_t(c.height));
        port::scaleRows(*plan, picture.data(), reinterpret_cast<uint8_t*>(ours.data()), c.width * 4,
                        0, c.height);
        int worst = 0, differing = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            if ((ours[i] & 0xFFFFFF) == (expected[i] & 0xFFFFFF))
                continue;
            ++differing;
            for (int s = 0; s < 24; s += 8) {
                int d = int(ours[i] >> s & 0xFF) - int(expected[i] >> s & 0xFF);
                worst = d < 0 ? (-d > worst ? -d : worst) : (d > worst ? d : worst);
            }
        }
        EXPECT_EQ(differing, 0) << "largest channel difference " << worst;
    }
}

// A frame that redraws only the output rows and columns a changed part of the picture reaches
// comes out as a whole redraw.
TEST(WindowScale, OnlyTheAreaAChangeReachesDiffers) {
    const std::vector<uint32_t> before = patterned();
    std::vector<uint32_t> after = before;
    bool changed[200] = {};
    for (int row : {0, 57, 58, 120, 199}) {
        changed[row] = true;
        for (int x = 40; x < 90; ++x)
            after[size_t(row) * 320 + size_t(x)] ^= 0x00A05030u;
    }
    after[120 * 320 + 319] ^= 0x00010101u; // a change at the right edge
    auto plan = std::make_unique<port::ScalePlan>();
    const Case boxes[] = {{port::ScaleFilter::Nearest, 1280, 960},
                          {port::ScaleFilter::Sharp, 1000, 750},
                          {port::ScaleFilter::Sharp, 1440, 1080}};
    for (const Case& c : boxes) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const int w = c.width, h = c.height;
        port::planScale(*plan, c.filter, w, h);
        std::vector<uint32_t> whole(size_t(w) * size_t(h)), partial(whole.size());
        auto* wholeBytes = reinterpret_cast<uint8_t*>(whole.data());
        auto* partialBytes = reinterpret_cast<uint8_t*>(partial.data());
        port::scaleRows(*plan, after.data(), wholeBytes, w * 4, 0, h);
        port::scaleRows(*plan, before.data(), partialBytes, w * 4, 0, h);
        int left = 0, right = 0, edgeLeft = 0, edgeRight = 0;
        port::columnsShowing(*plan, 40, 89, left, right);
        port::columnsShowing(*plan, 319, 319, edgeLeft, edgeRight);
        EXPECT_LT(right - left, w / 4);
        EXPECT_EQ(edgeRight, w);
        // Runs of touched rows, drawn a run at a time as the window draws them.
        int touched = 0;
        for (int y = 0; y < h;) {
            int end = y;
            while (end < h && port::rowTouched(*plan, changed, end))
                ++end;
            touched += end - y;
            port::scaleArea(*plan, after.data(), partialBytes, w * 4,
                            port::ScaleArea{left, y, right, end});
            port::scaleArea(*plan, after.data(), partialBytes, w * 4,
                            port::ScaleArea{edgeLeft, y, edgeRight, end});
            y = end + 1;
        }
        EXPECT_LT(touched, h / 10);
        EXPECT_EQ(whole, partial);
    }
}

} // namespace

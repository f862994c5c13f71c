// make_icons.cpp — draws the desktop icon from the game's own art: the hero's high kick and the
// first master on guard, taken from the dune fight's scene file, on the night-blue plate of the
// game's panels with their gold edge. Writes OUTDIR/48.png, 128.png and 256.png.
//
//   make_icons DRN.slf OUTDIR
//
// The 256 px icon is drawn at twice the art's size; the smaller ones are area-averaged from it,
// so every size shows the same picture.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/capture/png_write.h"
#include "scene/scene.h"

namespace {

constexpr int Size = 256;
constexpr int HeroKick = 17; // image numbers in the fight scene
constexpr int MasterGuard = 6;

struct Rgb {
    uint8_t r, g, b;
};

Rgb canvas[Size * Size];

void fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            canvas[y * Size + x] = c;
}

// Draws an image at twice its size with its feet on `floor`, mirrored if asked. Index 0 is
// transparent, as in the game's sprite blitters.
void drawDoubled(const Scene& scene, int number, int left, int floor, bool mirrored) {
    Image image = sceneImage(scene, number);
    int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t index = image.pixels()[y * w + (mirrored ? w - 1 - x : x)];
            if (index == 0)
                continue;
            const uint8_t* c = scene.palette + index * 3;
            Rgb rgb{uint8_t(c[0] << 2 | c[0] >> 4), uint8_t(c[1] << 2 | c[1] >> 4),
                    uint8_t(c[2] << 2 | c[2] >> 4)};
            int top = floor - 2 * h;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int px = left + 2 * x + dx, py = top + 2 * y + dy;
                    if (px >= 8 && px < Size - 8 && py >= 8 && py < Size - 8)
                        canvas[py * Size + px] = rgb;
                }
        }
    }
}

bool writeScaled(const std::string& path, int size) {
    static uint8_t rgb[Size * Size * 3];
    // Each output pixel averages the canvas pixels whose centres fall inside it.
    for (int y = 0; y < size; ++y) {
        int y0 = y * Size / size, y1 = (y + 1) * Size / size;
        for (int x = 0; x < size; ++x) {
            int x0 = x * Size / size, x1 = (x + 1) * Size / size;
            unsigned sum[3] = {0, 0, 0}, count = unsigned((y1 - y0) * (x1 - x0));
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const Rgb& c = canvas[sy * Size + sx];
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            for (int i = 0; i < 3; ++i)
                rgb[(y * size + x) * 3 + i] = uint8_t((sum[i] + count / 2) / count);
        }
    }
    return capture::writeRgbPng(path.c_str(), size, size, rgb);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_icons DRN.slf OUTDIR\n", stderr);
        return 2;
    }
    std::unique_ptr<uint8_t[]> area(new uint8_t[slf::SceneAreaBytes]());
    std::unique_ptr<Scene> scene(new Scene());
    LoadReport report = readScene(*scene, area.get(), argv[1]);
    if (report.result != LoadResult::Ok || scene->imageCount <= HeroKick) {
        std::fprintf(stderr, "make_icons: %s: cannot use it (%s)\n", argv[1], report.problem);
        return 1;
    }
    // The plate: the panels' night blue, a gold edge, a darker floor under the fighters.
    fill(0, 0, Size, Size, Rgb{0xE8, 0xA8, 0x30});
    fill(6, 6, Size - 6, Size - 6, Rgb{0x14, 0x18, 0x30});
    fill(8, 8, Size - 8, Size - 8, Rgb{0x1C, 0x24, 0x48});
    fill(8, 212, Size - 8, Size - 8, Rgb{0x30, 0x24, 0x20});
    drawDoubled(*scene, MasterGuard, 130, 232, true);
    drawDoubled(*scene, HeroKick, 2, 232, false);
    std::string out = argv[2];
    const int sizes[3] = {48, 128, 256};
    for (int size : sizes) {
        std::string path = out + "/" + std::to_string(size) + ".png";
        if (!writeScaled(path, size)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

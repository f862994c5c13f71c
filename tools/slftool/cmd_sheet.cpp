// cmd_sheet.cpp — `slftool sheet`: every image of a scene file on one labelled contact sheet.
//
// Images are laid out left to right in rows, each under a label with its number and size, at a
// whole-number scale. Palette index 0, transparent in every sprite, shows as a dark checkerboard
// unless --opaque asks for its palette colour. Images that share one record say so in the label;
// Images that only placements show follow the image table, labelled by their offset.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/capture/png_write.h"
#include "tools/slftool/commands.h"
#include "tools/slftool/pixel_font.h"
#include "tools/slftool/scene_file.h"

namespace {

constexpr int Pad = 10;
// A sheet is at most this large (72 MB of RGB); the images that do not fit are left out and named.
constexpr int MaxSheetWidth = 8192;
constexpr int64_t MaxSheetPixels = int64_t(24) << 20;
constexpr int LabelScale = 2;
constexpr int LabelHeight = GlyphHeight * LabelScale + 4;
const uint8_t Back[3] = {24, 24, 32}, Text[3] = {236, 236, 220}, Frame[3] = {96, 96, 120},
              CheckA[3] = {44, 44, 52}, CheckB[3] = {60, 60, 70};

struct Cell {
    uint32_t position; // of the Image in the loaded bytes
    int x, y, w, h;    // w, h: the drawn size
    std::string label;
};

} // namespace

int cmdSheet(int argc, char** argv) {
    long scale = 2;
    bool opaque = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc &&
            parseNumber(argv[i + 1], scale) && scale >= 1 && scale <= 8) {
            ++i;
        } else if (std::strcmp(argv[i], "--opaque") == 0) {
            opaque = true;
        } else {
            return WrongArguments;
        }
    }
    auto file = openScene(argv[0]);
    if (file->report.result != LoadResult::Ok)
        return reportRefusal(*file);
    const Scene& scene = *file->scene;
    int s = int(scale);

    // Lay the cells out in rows no wider than the sheet.
    int widest = 0;
    for (int i = 0; i < scene.imageCount; ++i)
        widest = std::max(widest, int(sceneImage(scene, i).width()) * s);
    for (int i = 0; i < scene.placementRecords; ++i)
        widest = std::max(widest, int(imageAt(scene, scene.placements[i].image).width()) * s);
    int sheetWidth = std::min(std::max(960, widest + 2 * Pad + 2), MaxSheetWidth);
    int maxHeight = int(std::min<int64_t>(MaxSheetPixels / sheetWidth, 65535));
    std::vector<Cell> cells;
    std::vector<uint32_t> leftOut;
    std::string firstLeftOut;
    int x = Pad, y = Pad, rowHeight = 0;
    // The image table first, then the Images only placements show, by their offset.
    std::vector<std::pair<uint32_t, std::string>> shown;
    for (int i = 0; i < scene.imageCount; ++i) {
        Image im = sceneImage(scene, i);
        char label[64];
        int shared = -1;
        for (int j = 0; j < i && shared < 0; ++j) {
            if (scene.imageEntries[j] == scene.imageEntries[i])
                shared = j;
        }
        if (shared >= 0) {
            std::snprintf(label, sizeof label, "%d: %dx%d =%d", i, im.width(), im.height(), shared);
        } else {
            std::snprintf(label, sizeof label, "%d: %dx%d", i, im.width(), im.height());
        }
        shown.emplace_back(scene.imageEntries[i], label);
    }
    std::set<uint32_t> placed;
    for (int i = 0; i < scene.placementRecords; ++i)
        placed.insert(scene.placements[i].image);
    for (int i = 0; i < scene.imageCount; ++i)
        placed.erase(scene.imageEntries[i]);
    for (uint32_t position : placed) {
        Image im = imageAt(scene, position);
        char label[64];
        std::snprintf(label, sizeof label, "@%u: %dx%d", position - scene.dataSection, im.width(),
                      im.height());
        shown.emplace_back(position, label);
    }
    for (const auto& [position, label] : shown) {
        Image im = imageAt(scene, position);
        int w = std::min(int(im.width()) * s, sheetWidth - 2 * Pad - 2);
        int h = std::min(int(im.height()) * s, 4096);
        int cellWidth = std::max(w + 2, labelWidth(label.c_str(), LabelScale));
        if (x > Pad && x + cellWidth > sheetWidth - Pad) {
            x = Pad;
            y += rowHeight + Pad;
            rowHeight = 0;
        }
        if (y + LabelHeight + h + 2 + Pad > maxHeight) {
            if (leftOut.empty())
                firstLeftOut = label.substr(0, label.find(':'));
            leftOut.push_back(position);
            continue;
        }
        cells.push_back(Cell{position, x, y, w, h, label});
        x += cellWidth + Pad;
        rowHeight = std::max(rowHeight, LabelHeight + h + 2);
    }
    int sheetHeight = std::min(y + rowHeight + Pad, maxHeight);

    std::vector<uint8_t> rgb(size_t(sheetWidth) * sheetHeight * 3);
    for (size_t p = 0; p < rgb.size(); p += 3)
        std::memcpy(&rgb[p], Back, 3);
    uint8_t palette8[768];
    capture::palette6To8(scene.palette, palette8);
    auto put = [&](int px, int py, const uint8_t* colour) {
        if (px >= 0 && py >= 0 && px < sheetWidth && py < sheetHeight)
            std::memcpy(&rgb[(size_t(py) * sheetWidth + px) * 3], colour, 3);
    };
    for (const Cell& c : cells) {
        Image im = imageAt(scene, c.position);
        drawLabel(rgb.data(), sheetWidth, sheetHeight, c.x, c.y, c.label.c_str(), LabelScale, Text);
        int top = c.y + LabelHeight;
        for (int px = 0; px < c.w + 2; ++px) {
            put(c.x + px, top, Frame);
            put(c.x + px, top + c.h + 1, Frame);
        }
        for (int py = 0; py < c.h + 2; ++py) {
            put(c.x, top + py, Frame);
            put(c.x + c.w + 1, top + py, Frame);
        }
        for (int py = 0; py < c.h; ++py) {
            for (int px = 0; px < c.w; ++px) {
                uint8_t index = im.pixels()[size_t(py / s) * im.width() + px / s];
                const uint8_t* colour = &palette8[index * 3];
                if (index == 0 && !opaque)
                    colour = ((px / 4 + py / 4) & 1) ? CheckA : CheckB;
                put(c.x + 1 + px, top + 1 + py, colour);
            }
        }
    }
    if (!writeFileVia(argv[1], [&](const std::string& to) {
            return capture::writeRgbPng(to.c_str(), sheetWidth, sheetHeight, rgb.data());
        })) {
        std::fprintf(stderr, "slftool: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%d images (%zu only placed) on a %d x %d sheet\n", scene.imageCount, placed.size(),
                sheetWidth, sheetHeight);
    if (!leftOut.empty()) {
        std::printf("left out %zu images from %s on, which do not fit on a sheet of at most %lld "
                    "pixels (try --scale 1)\n",
                    leftOut.size(), firstLeftOut.c_str(), (long long)MaxSheetPixels);
    }
    return 0;
}

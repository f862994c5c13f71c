// preview.cpp — with --poses DIR, slfgen writes a sheet of every fighter in every pose, for
// the artist to look at while drawing.
#include "preview.h"

#include <string>

#include "fighters.h"
#include "palette.h"
#include "platform/capture/png_write.h"

namespace gen {

void writePoseSheet(const char* dir) {
    uint8_t pal6[768], pal8[768];
    makePalette(pal6);
    capture::palette6To8(pal6, pal8);
    const int cellW = 110, cellH = 130, n = int(PoseId::Count);
    Canvas sheet(cellW * n, cellH * 4, col(Sky, 9));
    for (int fi = 0; fi < 4; ++fi)
        for (int pi = 0; pi < n; ++pi) {
            Figure fig = drawFighter(fighterStyle(Fighter(fi)), fighterPose(PoseId(pi)), fi == 0 ? 1 : -1);
            blit(sheet, fig.sprite, pi * cellW + cellW / 2 - fig.anchorX, fi * cellH + 120 - fig.anchorY);
        }
    std::string path = std::string(dir) + "/poses.png";
    capture::writeIndexedPng(path.c_str(), sheet.w, sheet.h, sheet.px.data(), pal8);
}

} // namespace gen

// preview.cpp — with --poses DIR, slfgen writes a sheet of every fighter in every pose, for
// the artist to look at while drawing.
#include "preview.h"

#include <cstdio>
#include <string>

#include "fighters.h"
#include "palette.h"
#include "platform/capture/png_write.h"

namespace gen {

// Writes PNG pictures for checking the art by eye. The pose sheet draws the fighters directly, the
// results preview builds the finale scene in memory and fills in its fields, and the sequence
// renderer loads a scene file and steps through it. All three widen a 6-bit palette to 8 bits
// before handing indexed pixels to the PNG writer.
void writePoseSheet(const char* dir) {
    uint8_t pal6[768], pal8[768];
    makePalette(pal6);
    capture::palette6To8(pal6, pal8);
    const int cellW = 110, cellH = 130, n = int(PoseId::Count);
    Canvas sheet(cellW * n, cellH * 4, col(Sky, 9));
    for (int fi = 0; fi < 4; ++fi) {
        for (int pi = 0; pi < n; ++pi) {
            // Fighter 0 faces right and the others left, as they stand in a fight.
            Figure fig =
                drawFighter(fighterStyle(Fighter(fi)), fighterPose(PoseId(pi)), fi == 0 ? 1 : -1);
            // Subtracting the anchor puts the ground point of each pose at the same spot in its
            // cell, so poses can be compared along a row. Fighter 1 in pose 2 stands at x = 275, y
            // = 250.
            blit(sheet, fig.sprite, pi * cellW + cellW / 2 - fig.anchorX,
                 fi * cellH + 120 - fig.anchorY);
        }
    }
    std::string path = std::string(dir) + "/poses.png";
    capture::writeIndexedPng(path.c_str(), sheet.w, sheet.h, sheet.px.data(), pal8);
}

} // namespace gen

#include <cstring>
#include <memory>

#include "common/scene_contract.h"
#include "finale_scene.h"
#include "scene/scene.h"

namespace gen {
namespace {

// Copies one cell of a horizontal strip, cw pixels wide. Pixels of colour 0 are passed on like the
// rest.
void cellTo(Canvas& screen, Image strip, int x, int y, int cell, int cw) {
    for (int r = 0; r < strip.height(); ++r) {
        for (int i = 0; i < cw; ++i)
            screen.set(x + i, y + r, strip.pixels()[r * strip.width() + cell * cw + i]);
    }
}

} // namespace

void writeResultsPreview(const char* dir) {
    std::vector<uint8_t> bytes = buildFinaleScene();
    std::unique_ptr<uint8_t[]> area(new uint8_t[slf::SceneAreaBytes]());
    std::unique_ptr<Scene> scene(new Scene());
    std::memcpy(area.get(), bytes.data(), bytes.size());
    resolveScene(*scene, area.get(), uint32_t(bytes.size()));
    namespace fin = contract::fin;
    const int screenW = contract::ScreenWidth, screenH = contract::ScreenHeight;
    Image results = sceneImage(*scene, fin::ResultsImage);
    Canvas screen(screenW, screenH, 0);
    for (int y = 0; y < results.height(); ++y) {
        for (int x = 0; x < screenW; ++x)
            screen.set(x, y, results.pixels()[y * screenW + x]);
    }
    const uint8_t* table = sceneImage(*scene, fin::ScoreImage).pixels();
    const int glyph = fin::GlyphWidth;
    // Shows the last two decimal digits, with a leading zero: 6 uses cells 0 and 6, and 123 would
    // show as 23.
    auto two = [&](int v, int x, int y) {
        cellTo(screen, sceneImage(*scene, fin::DigitImage), x, y, (v / 10) % 10, glyph);
        cellTo(screen, sceneImage(*scene, fin::DigitImage), x + fin::DigitStep, y, v % 10, glyph);
    };
    for (int j = 0; j < fin::ScoreRows; ++j) {
        const uint8_t* row = table + fin::ScoreEntryBytes * j;
        int column = fin::ColumnStep * j;
        // A name ends at a zero byte or after NameLetters letters, whichever comes first.
        for (int i = 0; i < fin::NameLetters && row[i]; ++i) {
            char ch = char(row[i]);
            // 'A' is 65, so capitals map to cells 1 to 26; other characters fall back to cell 0.
            int cell = (ch >= 'A' && ch <= 'Z') ? ch - 64 : 0;
            cellTo(screen, sceneImage(*scene, fin::LetterImage), column + fin::NameX + glyph * i,
                   fin::NameY, cell, glyph);
        }
        // The time is stored as whole seconds: 95 is drawn as 01 and 35.
        int s = slf::read16(row + fin::ScoreSecondsAt), d = slf::read16(row + fin::ScoreDamageAt);
        two(s / 60, column + fin::MinutesX, fin::TimeY);
        two(s % 60, column + fin::SecondsX, fin::TimeY);
        two(d, column + fin::DamageX, fin::DamageY);
    }
    two(1, fin::FightMinutesX, fin::FightY);
    two(23, fin::FightSecondsX, fin::FightY);
    two(6, fin::FightDamageX, fin::FightY);
    Image cursor = sceneImage(*scene, fin::CursorImage);
    // One ColumnStep puts the cursor in the second entry's column, at its first letter.
    cellTo(screen, cursor, fin::ColumnStep + fin::NameX + fin::CursorDx, fin::NameY, 0,
           cursor.width());
    uint8_t pal8[768];
    capture::palette6To8(scene->palette, pal8);
    std::string path = std::string(dir) + "/results.png";
    capture::writeIndexedPng(path.c_str(), screenW, screenH, screen.px.data(), pal8);
}

} // namespace gen

#include "scene/sequence_steps.h"

namespace gen {

bool renderSequence(const char* file, int number, const char* dir) {
    std::unique_ptr<uint8_t[]> area(new uint8_t[slf::SceneAreaBytes]());
    std::unique_ptr<Scene> scene(new Scene());
    // A failed load ends here, before any picture is written.
    if (readScene(*scene, area.get(), file).result != LoadResult::Ok)
        return false;
    SequenceSteps steps;
    startSteps(steps, *scene, int16_t(number), 0, 0);
    uint8_t pal8[768];
    capture::palette6To8(scene->palette, pal8);
    for (int step = 0; !stepsDone(steps); ++step) {
        takeStep(steps);
        char name[64];
        // Four padded digits keep the files in playing order when sorted by name, up to step 9999.
        std::snprintf(name, sizeof name, "/step-%04d.png", step);
        std::string path = std::string(dir) + name;
        capture::writeIndexedPng(path.c_str(), 320, 133, steps.work.get(), pal8);
    }
    return true;
}

} // namespace gen

// game_needs.cpp — the per-file needs of the game, checked against a loaded scene.
//
// Pictures the game draws straight onto the screen are cut at its edges, so one that reaches past
// them shows only in part: each must lie wholly on the 320 x 200 screen wherever it is drawn.
// Glyph strips must be wide enough for every cell the game reads from them. Every sequence the
// game plays to its end must have frames, or the game waits for that end for ever.
#include "tools/slftool/game_needs.h"

#include <cstdarg>
#include <cstdio>

#include "game/score_carrier.h"
#include "gfx/sprite_blit.h"

namespace {

constexpr int ScreenWidth = 320, ScreenHeight = 200;

struct Needs {
    const Scene& scene;
    NeedsReport& report;

    void problem(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        char text[240];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        report.problems.push_back(text);
    }
    void note(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        char text[240];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        report.notes.push_back(text);
    }

    // The image, or a problem when the file has no image of that number.
    bool image(int n, const char* use, Image& out) {
        if (n >= scene.imageCount) {
            problem("image %d (%s) is missing: the file has %d images", n, use, scene.imageCount);
            return false;
        }
        out = sceneImage(scene, n);
        return true;
    }

    // A w x h block drawn at (x, y) must lie on the screen.
    void onScreen(int n, const char* use, int x, int y, int w, int h) {
        if (x < 0 || y < 0 || x + w > ScreenWidth || y + h > ScreenHeight) {
            problem("image %d (%s): %d x %d drawn at (%d, %d) leaves the screen (ends at x %d, "
                    "y %d; the screen is 320 x 200)",
                    n, use, w, h, x, y, x + w, y + h);
        }
    }

    // A panel picture that reaches into the view is painted over by the next frame.
    void inPanel(int n, const char* use, int y, int h) {
        if (h > 0 && y < ViewBottom && y + h > ViewTop) {
            note("image %d (%s) reaches into the view (rows 33 to 165), which every frame "
                 "repaints",
                 n, use);
        }
    }

    void picture(int n, const char* use, int x, int y) {
        Image im;
        if (!image(n, use, im))
            return;
        onScreen(n, use, x, y, im.width(), im.height());
        inPanel(n, use, y, im.height());
    }

    // A glyph strip: cells of cellWidth, the highest of them `cells - 1`.
    bool strip(int n, const char* use, int cellWidth, int cells, Image& im) {
        if (!image(n, use, im))
            return false;
        if (im.width() < cellWidth * cells) {
            problem("image %d (%s) is %d wide; its %d cells of %d need %d", n, use, im.width(),
                    cells, cellWidth, cellWidth * cells);
            return false;
        }
        return true;
    }

    void sequences(int first, int last, const char* use) {
        for (int n = first; n <= last; ++n) {
            if (n >= scene.sequenceCount) {
                problem("sequence %d (%s) is missing: the file has %d sequences", n, use,
                        scene.sequenceCount);
            } else if (scene.frameCount[n] <= 0) {
                problem("sequence %d (%s) has no frames: the game would wait for its end for "
                        "ever",
                        n, use);
            }
        }
    }
    void sequence(int n, const char* use) { sequences(n, n, use); }
};

void start1(Needs& c) {
    Image im;
    if (c.image(0, "the opening picture", im)) {
        for (int j = 0; j < 20; ++j) {
            c.onScreen(0, "the opening picture, drawn 20 times down the screen", 0, 10 * j,
                       im.width(), im.height());
        }
        if (im.height() > 10) {
            c.note("image 0 is %d rows high: each of its 20 drawings covers part of the one "
                   "above it",
                   im.height());
        }
    }
    c.picture(11, "the top panel", 0, 0);
    c.picture(12, "the bottom panel", 0, 166);
    c.sequence(0, "the opening");
    c.sequence(1, "the menu with entry 2 lit");
    c.sequence(2, "the menu with entry 1 lit");
    c.sequence(3, "after the scroll");
    c.sequence(4, "the scroll");
    c.sequence(5, "the menu with entry 0 lit");
    c.sequence(6, "the menu with entry 3 lit");
    c.sequence(7, "the information screen");
}

void start2(Needs& c) {
    c.sequence(0, "the introduction of opponent 0");
    c.sequence(1, "after every introduction");
    c.sequence(2, "the introduction of opponent 1");
    c.sequence(3, "the introduction of opponent 2");
}

void fight(Needs& c) {
    Image bar;
    if (c.image(9, "the opponent's energy bar", bar))
        c.onScreen(9, "the opponent's energy bar", 178, 170, bar.width(), bar.height());
    if (c.image(10, "the player's energy bar", bar)) {
        c.onScreen(10, "the player's energy bar", 8, 170, bar.width(), bar.height());
        if (8 + bar.width() > 178) {
            c.problem("image 10 (the player's energy bar) is %d wide: drawn at x 8 after the "
                      "opponent's bar, it covers that bar from x 178 on",
                      bar.width());
        }
    }
    Image gap;
    if (c.image(11, "the gap of a knocked-out cell", gap)) {
        int w = gap.width(), h = gap.height();
        const int origins[2] = {8, 178};
        for (int origin : origins) {
            for (int row = 0; row < 2; ++row) {
                c.onScreen(11, "the gap, drawn over every cell of both bars", origin + 15 * w,
                           170 + row * (h + 4), w, h);
            }
        }
        if (8 + 16 * w > 178) {
            c.problem("image 11 (the gap) is %d wide: the player's 16 cells reach x %d, into the "
                      "opponent's bar at x 178",
                      w, 8 + 16 * w);
        }
    }
    Image digits;
    if (c.strip(12, "the clock's digits", 10, 10, digits)) {
        const int xs[4] = {272, 283, 299, 310};
        for (int x : xs)
            c.onScreen(12, "the clock's digits", x, 2, 10, digits.height());
        c.inPanel(12, "the clock's digits", 2, digits.height());
    }
    c.picture(18, "the clock's frame", 247, 11);
    c.sequences(0, 11, "a move");
    c.sequence(12, "the opening of the fight and the guard");
    c.sequence(13, "the defeat");
}

void fin(Needs& c) {
    Image digits;
    if (c.strip(11, "the results' digits", 6, 10, digits)) {
        int h = digits.height();
        for (int j = 0; j < 3; ++j) {
            c.onScreen(11, "the minutes of a table row", 30 + 105 * j, 122, 13, h);
            c.onScreen(11, "the seconds of a table row", 60 + 105 * j, 122, 13, h);
            c.onScreen(11, "the lost cells of a table row", 29 + 105 * j, 143, 13, h);
        }
        c.onScreen(11, "this fight's minutes", 122, 180, 13, h);
        c.onScreen(11, "this fight's seconds", 164, 180, 13, h);
        c.onScreen(11, "this fight's lost cells", 227, 180, 13, h);
    }
    Image letters;
    if (c.strip(12, "the letters of names", 6, 27, letters)) {
        for (int j = 0; j < 3; ++j) {
            c.onScreen(12, "a name of the table, 12 letters", 19 + 105 * j, 110, 72,
                       letters.height());
        }
    }
    Image results;
    if (c.image(14, "the results screen", results)) {
        if (results.width() < ScreenWidth) {
            c.problem("image 14 (the results screen) is %d wide: it is revealed column by "
                      "column across all 320 columns",
                      results.width());
        }
        if (results.height() > ScreenHeight) {
            c.problem("image 14 (the results screen) is %d high: drawn from row 0 it leaves the "
                      "screen",
                      results.height());
        }
    }
    Image cursor;
    if (c.image(15, "the cursor of the name entry", cursor)) {
        for (int j = 0; j < 3; ++j) {
            c.onScreen(15, "the cursor of the name entry", 21 + 105 * j, 110, cursor.width(),
                       cursor.height());
        }
    }
    Image table;
    if (c.image(16, "the high-score table", table) && int(table.width()) * table.height() < 51) {
        c.problem("image 16 (the high-score table) has %d pixels: the table needs 51",
                  int(table.width()) * table.height());
    } else if (c.scene.imageCount > 16) {
        ScoreCarrier carrier = findScoreCarrier(c.scene.area, c.scene.fileLength);
        if (carrier.state == CarrierState::Overlaps) {
            c.problem("%s; the game shows this table but never saves a record into it",
                      carrier.problem);
        }
    }
    c.sequence(0, "the finale");
    c.sequence(1, "the closing for opponent 0");
    c.sequence(2, "the closing for opponent 1");
    c.sequence(3, "the closing for opponent 2");
}

} // namespace

void checkGameValues(const Scene& scene, NeedsReport& report) {
    Needs c{scene, report};
    int over = 0, first = -1;
    for (int i = 0; i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (scene.palette[3 * i + k] > 63) {
                first = first < 0 ? i : first;
                ++over;
                break;
            }
        }
    }
    if (over > 0) {
        c.problem("%d palette entries have a component above 63 (first: entry %d): the VGA "
                  "takes 0 to 63",
                  over, first);
    }
    for (int i = 0; i < scene.frameRecords; ++i) {
        if (scene.frames[i].soundEffect > 13) {
            c.problem("frame %d asks for sound effect %d: the effects are 1 to 13 (0 for none)", i,
                      scene.frames[i].soundEffect);
        }
    }
}

bool checkGameNeeds(const std::string& name, const Scene& scene, NeedsReport& report) {
    Needs c{scene, report};
    if (name == "start1.slf") {
        start1(c);
    } else if (name == "start2.slf") {
        start2(c);
    } else if (name == "drn.slf" || name == "rck.slf" || name == "brg.slf") {
        fight(c);
    } else if (name == "fin.slf") {
        fin(c);
    } else {
        return false;
    }
    if (scene.palette[0] != 0 || scene.palette[1] != 0 || scene.palette[2] != 0)
        c.note("palette entry 0 is not black: cleared screens show it");
    return true;
}

// game_needs.cpp — the per-file needs of the game, checked against a loaded scene.
//
// Pictures the game draws straight onto the screen are cut at its edges, so one that reaches past
// them shows only in part: each must lie wholly on the 320 x 200 screen wherever it is drawn.
// Glyph strips must be wide enough for every cell the game reads from them. Every sequence the
// game plays to its end must have frames, or the game waits for that end for ever.
#include "tools/slftool/game_needs.h"

#include <cstdarg>
#include <cstdio>

#include "common/scene_contract.h"
#include "scene/score_carrier.h"

namespace {

using contract::ScreenHeight;
using contract::ScreenWidth;
using contract::ViewBottom;
using contract::ViewTop;

// Binds one loaded scene to the report its findings go into. The helpers below append and carry
// on, so one run lists every fault it meets instead of stopping at the first. Both members are
// references, so the scene and the report must outlive this object.
struct Needs {
    const Scene& scene;
    NeedsReport& report;

    // The format attribute counts the hidden this pointer as argument 1, so the format string is 2
    // and the values start at 3. Text beyond 239 characters is cut off by vsnprintf, which still
    // ends it with a null.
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
        // Numbers run from 0 to imageCount - 1, so with 12 images number 12 is already missing. On
        // failure out is left untouched, and callers must test the result before they use it.
        if (n >= scene.imageCount) {
            problem("image %d (%s) is missing: the file has %d images", n, use, scene.imageCount);
            return false;
        }
        out = sceneImage(scene, n);
        return true;
    }

    // A w x h block drawn at (x, y) must lie on the screen.
    void onScreen(int n, const char* use, int x, int y, int w, int h) {
        // The ends are exclusive: a picture 320 wide at x 0 ends at 320 and passes, while at x 1
        // it ends at 321 and is reported.
        if (x < 0 || y < 0 || x + w > ScreenWidth || y + h > ScreenHeight) {
            problem("image %d (%s): %d x %d drawn at (%d, %d) leaves the screen (ends at x %d, "
                    "y %d; the screen is 320 x 200)",
                    n, use, w, h, x, y, x + w, y + h);
        }
    }

    // A panel picture that reaches into the view is painted over by the next frame.
    void inPanel(int n, const char* use, int y, int h) {
        // Two half-open row ranges overlap when each starts before the other ends, so a picture
        // that ends exactly at ViewTop or starts at ViewBottom is not noted. The test of h keeps
        // an empty picture placed inside the view from counting as an overlap.
        if (h > 0 && y < ViewBottom && y + h > ViewTop) {
            note("image %d (%s) reaches into the view (rows 33 to 165), which every frame "
                 "repaints",
                 n, use);
        }
    }

    // For a picture drawn once at a fixed place. A missing image gives one problem and ends the
    // check; otherwise the two placement checks are independent and can both report.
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
        // A strip wider than needed passes. One that is too narrow returns false although im is
        // already filled, so callers skip their position checks for it.
        if (im.width() < cellWidth * cells) {
            problem("image %d (%s) is %d wide; its %d cells of %d need %d", n, use, im.width(),
                    cells, cellWidth, cellWidth * cells);
            return false;
        }
        return true;
    }

    // Both ends are included, and each bad sequence gets its own entry: with 5 sequences in the
    // file, a range of 3 to 6 reports 5 and 6 as missing.
    void sequences(int first, int last, const char* use) {
        for (int n = first; n <= last; ++n) {
            // This test must come first, since it keeps frameCount from being read past the file's
            // sequences.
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

// The messages here and in the checks below spell out some image numbers, counts and positions as
// plain text, so a change to the contract constants has to be carried into them by hand.
void start1(Needs& c) {
    namespace f = contract::start1;
    Image im;
    if (c.image(f::SlideImage, "the opening picture", im)) {
        // Every drawing is tested at its own row, so a picture that is too high is reported once
        // for each drawing that crosses the bottom edge.
        for (int j = 0; j < f::SlideCount; ++j) {
            c.onScreen(f::SlideImage, "the opening picture, drawn 20 times down the screen", 0,
                       f::SlideStep * j, im.width(), im.height());
        }
        // A height equal to the step makes the drawings meet exactly. A greater one still works,
        // which is why it is a note and not a problem.
        if (im.height() > f::SlideStep) {
            c.note("image 0 is %d rows high: each of its 20 drawings covers part of the one "
                   "above it",
                   im.height());
        }
    }
    c.picture(f::TopPanelImage, "the top panel", 0, 0);
    c.picture(f::BottomPanelImage, "the bottom panel", 0, f::BottomPanelY);
    c.sequence(f::OpeningSequence, "the opening");
    c.sequence(f::MenuSequences[2], "the menu with entry 2 lit");
    c.sequence(f::MenuSequences[1], "the menu with entry 1 lit");
    c.sequence(f::MenuBoardSequence, "after the scroll");
    c.sequence(f::ScrollSequence, "the scroll");
    c.sequence(f::MenuSequences[0], "the menu with entry 0 lit");
    c.sequence(f::MenuSequences[3], "the menu with entry 3 lit");
    c.sequence(f::InformationSequence, "the information screen");
}

void start2(Needs& c) {
    namespace f = contract::start2;
    c.sequence(f::IntroSequences[0], "the introduction of opponent 0");
    c.sequence(f::FightCallSequence, "after every introduction");
    c.sequence(f::IntroSequences[1], "the introduction of opponent 1");
    c.sequence(f::IntroSequences[2], "the introduction of opponent 2");
}

void fight(Needs& c) {
    namespace f = contract::fight;
    Image bar;
    if (c.image(f::OpponentBarImage, "the opponent's energy bar", bar)) {
        c.onScreen(f::OpponentBarImage, "the opponent's energy bar", f::OpponentBarX, f::BarTop,
                   bar.width(), bar.height());
    }
    if (c.image(f::PlayerBarImage, "the player's energy bar", bar)) {
        c.onScreen(f::PlayerBarImage, "the player's energy bar", f::PlayerBarX, f::BarTop,
                   bar.width(), bar.height());
        // The bar's end is exclusive. With the positions the message names, a width of 170 gives 8
        // + 170 = 178 and just touches the opponent's bar; 171 is reported.
        if (f::PlayerBarX + bar.width() > f::OpponentBarX) {
            c.problem("image 10 (the player's energy bar) is %d wide: drawn at x 8 after the "
                      "opponent's bar, it covers that bar from x 178 on",
                      bar.width());
        }
    }
    Image gap;
    if (c.image(f::CellGapImage, "the gap of a knocked-out cell", gap)) {
        int w = gap.width(), h = gap.height();
        const int origins[2] = {f::PlayerBarX, f::OpponentBarX};
        for (int origin : origins) {
            // Testing the last cell of each row is enough for the right edge, because the cells
            // before it lie further left on the same rows. The image's own size sets the spacing:
            // a wider gap moves the last cell right, and a higher one moves the later rows down.
            for (int row = 0; row < f::EnergyCells / f::EnergyRowCells; ++row) {
                c.onScreen(f::CellGapImage, "the gap, drawn over every cell of both bars",
                           origin + (f::EnergyRowCells - 1) * w,
                           f::BarTop + row * (h + f::EnergyRowGap), w, h);
            }
        }
        // With 16 cells from x 8, a gap 10 wide ends at 168 and passes, while one 11 wide ends at
        // 184 and is reported.
        if (f::PlayerBarX + f::EnergyRowCells * w > f::OpponentBarX) {
            c.problem("image 11 (the gap) is %d wide: the player's 16 cells reach x %d, into the "
                      "opponent's bar at x 178",
                      w, f::PlayerBarX + f::EnergyRowCells * w);
        }
    }
    Image digits;
    if (c.strip(f::ClockDigitImage, "the clock's digits", f::ClockDigitWidth, f::ClockDigits,
                digits)) {
        // One digit is drawn at a time, so the width tested is that of a cell and not that of the
        // whole strip.
        for (int x : f::ClockDigitX) {
            c.onScreen(f::ClockDigitImage, "the clock's digits", x, f::ClockY, f::ClockDigitWidth,
                       digits.height());
        }
        c.inPanel(f::ClockDigitImage, "the clock's digits", f::ClockY, digits.height());
    }
    c.picture(f::ClockFrameImage, "the clock's frame", f::ClockFrameX, f::ClockFrameY);
    c.sequences(0, f::LastMoveSequence, "a move");
    c.sequence(f::OpeningSequence, "the opening of the fight and the guard");
    c.sequence(f::DefeatSequence, "the defeat");
}

void fin(Needs& c) {
    namespace f = contract::fin;
    // A two-digit field: the tens' cell, then the units' one DigitStep on.
    const int field = f::DigitStep + f::GlyphWidth;
    Image digits;
    if (c.strip(f::DigitImage, "the results' digits", f::GlyphWidth, f::DigitCells, digits)) {
        int h = digits.height();
        // The index j moves x and leaves y alone, so the table's entries stand side by side. Each
        // value is tested as a field of two digits.
        for (int j = 0; j < f::ScoreRows; ++j) {
            c.onScreen(f::DigitImage, "the minutes of a table row", f::MinutesX + f::ColumnStep * j,
                       f::TimeY, field, h);
            c.onScreen(f::DigitImage, "the seconds of a table row", f::SecondsX + f::ColumnStep * j,
                       f::TimeY, field, h);
            c.onScreen(f::DigitImage, "the lost cells of a table row",
                       f::DamageX + f::ColumnStep * j, f::DamageY, field, h);
        }
        c.onScreen(f::DigitImage, "this fight's minutes", f::FightMinutesX, f::FightY, field, h);
        c.onScreen(f::DigitImage, "this fight's seconds", f::FightSecondsX, f::FightY, field, h);
        c.onScreen(f::DigitImage, "this fight's lost cells", f::FightDamageX, f::FightY, field, h);
    }
    Image letters;
    if (c.strip(f::LetterImage, "the letters of names", f::GlyphWidth, f::LetterCells, letters)) {
        // The name is tested at its full length of NameLetters cells, so any shorter one fits as
        // well.
        for (int j = 0; j < f::ScoreRows; ++j) {
            c.onScreen(f::LetterImage, "a name of the table, 12 letters",
                       f::NameX + f::ColumnStep * j, f::NameY, f::NameLetters * f::GlyphWidth,
                       letters.height());
        }
    }
    Image results;
    if (c.image(f::ResultsImage, "the results screen", results)) {
        // The general screen check is not used here, because a picture wider than the screen is
        // accepted; just one too narrow to fill every column is a problem.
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
    if (c.image(f::CursorImage, "the cursor of the name entry", cursor)) {
        for (int j = 0; j < f::ScoreRows; ++j) {
            c.onScreen(f::CursorImage, "the cursor of the name entry",
                       f::NameX + f::CursorDx + f::ColumnStep * j, f::NameY, cursor.width(),
                       cursor.height());
        }
    }
    // The pixel count matters and not the shape: 17 x 3 gives the 51 pixels needed, 10 x 5 falls
    // one short.
    Image table;
    if (c.image(f::ScoreImage, "the high-score table", table) &&
        int(table.width()) * table.height() < f::ScoreTableBytes) {
        c.problem("image 16 (the high-score table) has %d pixels: the table needs 51",
                  int(table.width()) * table.height());
    } else if (c.scene.imageCount > f::ScoreImage) {
        // This branch is also reached when the image is missing, which has been reported by then;
        // the count test above stops the search in that case. A carrier state other than Overlaps
        // adds nothing to the report.
        ScoreCarrier carrier = findScoreCarrier(c.scene.area, c.scene.fileLength);
        if (carrier.state == CarrierState::Overlaps) {
            c.problem("%s; the game shows this table but never saves a record into it",
                      carrier.problem);
        }
    }
    c.sequence(f::FinaleSequence, "the finale");
    c.sequence(f::AgainSequences[0], "the closing for opponent 0");
    c.sequence(f::AgainSequences[1], "the closing for opponent 1");
    c.sequence(f::AgainSequences[2], "the closing for opponent 2");
}

} // namespace

// These checks do not depend on the file's name, and checkGameNeeds does not run them, so a caller
// that wants both sets must call both functions.
void checkGameValues(const Scene& scene, NeedsReport& report) {
    Needs c{scene, report};
    int over = 0, first = -1;
    for (int i = 0; i < 256; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (scene.palette[3 * i + k] > 63) {
                first = first < 0 ? i : first;
                ++over;
                // Leaving at the first high component makes over count entries, not components: an
                // entry with all three above 63 counts once.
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

// The name must match exactly, without a directory. True means that the name is known and its
// checks have run, not that the scene passed; the findings are in the report.
bool checkGameNeeds(const std::string& name, const Scene& scene, NeedsReport& report) {
    Needs c{scene, report};
    const char* const* fights = contract::fight::Files;
    if (name == contract::start1::File) {
        start1(c);
    } else if (name == contract::start2::File) {
        start2(c);
    } else if (name == fights[0] || name == fights[1] || name == fights[2]) {
        // The three fight files share one set of needs.
        fight(c);
    } else if (name == contract::fin::File) {
        fin(c);
    } else {
        // An unknown name leaves the report as it was.
        return false;
    }
    if (scene.palette[0] != 0 || scene.palette[1] != 0 || scene.palette[2] != 0)
        c.note("palette entry 0 is not black: cleared screens show it");
    return true;
}

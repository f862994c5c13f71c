// finale_scene.cpp — fin.slf. Sequence 0 plays over the won fight's arena: the hero raises his
// fist under the word VICTORY. Image 14 is the results screen, one column per opponent, with
// blank fields where the game writes the record holder's name, time and lost cells and this
// fight's result; images 11 and 12 are the digit and letter strips for those fields, image 15
// the name-entry cursor, and image 16 carries the high-score table (its first 51 bytes).
// Sequences 1, 2, 3 close the results for opponent 0, 1, 2 with the play-again question.
#include "finale_scene.h"

#include <cstring>
#include <string>

#include "arenas.h"
#include "builder.h"
#include "common/scene_contract.h"
#include "effects.h"
#include "fighters.h"
#include "font.h"
#include "scene/scene_format.h"

namespace gen {
namespace {

namespace fin = contract::fin;

const uint8_t FieldBg = col(Steel, 2);
const uint8_t FieldInk = col(Gold, 14);
const char* const Names[3] = {"DARO", "ROKKA", "BRIGA"};
const Fighter Who[3] = {Fighter::Daro, Fighter::Rokka, Fighter::Briga};
const Ramp Ramps[3] = {Orange, Olive, Purple};

// Cells 6 wide on the field colour: digits 0-9, or a blank then A-Z.
Canvas glyphStrip(const std::string& chars) {
    Canvas c(int(chars.size()) * fin::GlyphWidth, 9, FieldBg);
    for (size_t i = 0; i < chars.size(); ++i) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 5; ++x) {
                if (glyphPixel(chars[i], x, y))
                    c.set(int(i) * fin::GlyphWidth + x, 1 + y, FieldInk);
            }
        }
    }
    return c;
}

void fieldFrame(Canvas& c, int x, int y, int w, int h) {
    fillRect(c, x - 1, y - 1, w + 2, h + 2, col(Gold, 5));
    fillRect(c, x, y, w, h, FieldBg);
    fillRect(c, x - 1, y + h, w + 2, 1, col(Gold, 10));
}

// A field frame around a two-digit field at (x, y).
void twoDigitFrame(Canvas& c, int x, int y) {
    fieldFrame(c, x - 1, y - 1, fin::DigitStep + fin::GlyphWidth + 2, 11);
}

Canvas resultsScreen() {
    Canvas c = framedPanel(contract::ScreenWidth, contract::ScreenHeight, Gold);
    drawHeadlineCentred(c, 160, 9, "HALL OF CHAMPIONS", 2, {Gold, 6, 15}, Outline);
    drawTextCentred(c, 160, 29, "the fastest win against each master", col(Grey, 12), Outline);
    drawTextCentred(c, 160, 158, "a record? type your name, enter. if not, any key", col(Gold, 12),
                    Outline);
    for (int j = 0; j < fin::ScoreRows; ++j) {
        int left = fin::ColumnStep * j;
        // the column's board
        for (int y = 44; y < 157; ++y) {
            for (int x = left + 12; x < left + 99; ++x) {
                bool edge = y == 44 || y == 156 || x == left + 12 || x == left + 98;
                c.set(x, y,
                      edge ? col(Ramps[j], 9)
                           : shade({Ramps[j], 0, 4}, 0.5 - (y - 44) / 300.0, x, y));
            }
        }
        // a portrait: the master's head and shoulders in a round window
        Figure fig = drawFighter(fighterStyle(Who[j]), fighterPose(PoseId::Taunt), -1);
        int cx = left + 55, cy = 68;
        for (int y = cy - 20; y <= cy + 20; ++y) {
            for (int x = cx - 20; x <= cx + 20; ++x) {
                int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 > 400)
                    continue;
                uint8_t v = d2 > 361 ? col(Gold, 10)
                                     : shadeSmooth({Dusk, 2, 12}, (y - cy + 20) / 40.0, x, y);
                if (d2 <= 361) {
                    int sx = x - cx + fig.anchorX - fig.headX,
                        sy = y - cy + fig.anchorY + fig.headY + 12;
                    uint8_t f = fig.sprite.get(sx, sy);
                    if (f)
                        v = f;
                }
                c.set(x, y, v);
            }
        }
        drawTextCentred(c, left + 55, 94, Names[j], col(Ramps[j], 14), Outline);
        // the name field: the game writes 12 cells from left + 19; two pixels spare on each side
        fieldFrame(c, left + fin::NameX - 2, fin::NameY - 1, fin::NameLetters * fin::GlyphWidth + 4,
                   11);
        // the time field, minutes to seconds
        fieldFrame(c, left + fin::MinutesX - 1, fin::TimeY - 1,
                   fin::SecondsX - fin::MinutesX + fin::DigitStep + fin::GlyphWidth + 2, 11);
        // the colon between minutes and seconds
        c.set(left + 50, 124, FieldInk), c.set(left + 50, 128, FieldInk);
        c.set(left + 51, 124, FieldInk), c.set(left + 51, 128, FieldInk);
        // a little clock face beside the time
        for (int y = -3; y <= 3; ++y) {
            for (int x = -3; x <= 3; ++x) {
                if (x * x + y * y <= 10) {
                    c.set(left + 22 + x, 126 + y,
                          x * x + y * y >= 6 ? col(Gold, 11) : col(Grey, 13));
                }
            }
        }
        c.set(left + 22, 125, Outline), c.set(left + 22, 124, Outline),
            c.set(left + 23, 126, Outline);
        twoDigitFrame(c, left + fin::DamageX, fin::DamageY);
        drawText(c, left + 47, 144, "lost", col(Grey, 12), Outline);
    }
    // this fight's result
    for (int x = 12; x < 308; ++x) {
        for (int y = 168; y < 194; ++y)
            c.set(x, y, (y == 168 || y == 193) ? col(Gold, 9) : shade({Red, 0, 4}, 0.6, x, y));
    }
    drawText(c, 26, 181, "this fight", col(Gold, 14), Outline);
    twoDigitFrame(c, fin::FightMinutesX, fin::FightY);
    drawText(c, 139, 181, "min", col(Grey, 12), Outline);
    twoDigitFrame(c, fin::FightSecondsX, fin::FightY);
    drawText(c, 181, 181, "sec", col(Grey, 12), Outline);
    twoDigitFrame(c, fin::FightDamageX, fin::FightY);
    drawText(c, 244, 181, "cells lost", col(Grey, 12), Outline);
    return c;
}

// The default table: names and times a good player can beat.
Canvas scoreCarrier() {
    Canvas c(fin::ScoreTableBytes, 1, 0);
    struct Row {
        const char* name;
        int16_t seconds, damage;
    };
    const Row rows[fin::ScoreRows] = {
        {"TAMSIN", 150, 20}, {"KESTREL", 180, 18}, {"OLD ODO", 210, 16}};
    for (int j = 0; j < fin::ScoreRows; ++j) {
        uint8_t* p = c.px.data() + fin::ScoreEntryBytes * j;
        std::memset(p, 0, fin::ScoreEntryBytes);
        std::memcpy(p, rows[j].name, std::strlen(rows[j].name));
        slf::write16(p + fin::ScoreSecondsAt, uint16_t(rows[j].seconds));
        slf::write16(p + fin::ScoreDamageAt, uint16_t(rows[j].damage));
    }
    return c;
}

Canvas closingBoard(int j) {
    const char* lines[3][2] = {{"DARO bows to you.", "The dunes will speak of this."},
                               {"ROKKA lays down his fists.", "The canyon echoes your name."},
                               {"BRIGA steps aside.", "The bridge is yours to cross."}};
    Canvas c = framedPanel(220, 62, Ramps[j]);
    drawTextCentred(c, 110, 9, lines[j][0], col(Grey, 14), Outline);
    drawTextCentred(c, 110, 21, lines[j][1], col(Grey, 12), Outline);
    drawTextCentred(c, 110, 41, "play again? (y/n)", col(Gold, 14), Outline);
    return c;
}

} // namespace

std::vector<uint8_t> buildFinaleScene() {
    Builder b;
    beginScene(b, false);
    addNumbered(b, fin::DigitImage, glyphStrip("0123456789"));
    addNumbered(b, fin::LetterImage, glyphStrip(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    addNumbered(b, fin::ResultsImage, resultsScreen());
    Canvas cursor(5, 9, FieldBg);
    fillRect(cursor, 0, 0, 5, 8, col(Gold, 12));
    fillRect(cursor, 0, 8, 5, 1, col(Gold, 6));
    addNumbered(b, fin::CursorImage, cursor);
    addNumbered(b, fin::ScoreImage, scoreCarrier());

    // Sequence 0: victory. The hero stands right of centre, the word beside his raised fist.
    constexpr int HeroX = 236, WordX = 112;
    Style hero = fighterStyle(Fighter::Renn);
    Figure g = drawFighter(hero, fighterPose(PoseId::Guard), 1);
    Figure v = drawFighter(hero, fighterPose(PoseId::Victory), 1);
    Sprite guardS = addSprite(b, g.sprite, g.anchorX, g.anchorY);
    Sprite victoryS = addSprite(b, v.sprite, v.anchorX, v.anchorY);
    Canvas word(textWidth("VICTORY", 4) + 10, 7 * 4 + 10, 0);
    drawHeadline(word, 4, 4, "VICTORY", 4, {Gold, 5, 15}, Outline);
    Sprite wordS = addSprite(b, word, word.w / 2, 0);
    Canvas gl = blockSpark(6);
    Sprite glint = addSprite(b, gl, 6, 6);
    Canvas sh = groundShadow(40, col(Grey, 1));
    Sprite shadow = addSprite(b, sh, 20, sh.h / 2);
    {
        int f0 = -1, n = 0;
        auto add = [&](const std::vector<WriterPlacement>& items, int sound) {
            int fr = frame(b, items, sound);
            if (f0 < 0)
                f0 = fr;
            ++n;
        };
        for (int k = 0; k < 4; ++k)
            add({place(shadow, HeroX, GroundY, 1), place(guardS, HeroX, GroundY, 5)}, 0);
        std::vector<WriterPlacement> base = {place(shadow, HeroX, GroundY, 1),
                                             place(victoryS, HeroX, GroundY, 5)};
        const int ys[] = {-30, -12, 2, 8, 6};
        for (int y : ys) {
            auto items = base;
            items.push_back(place(wordS, WordX, y + 20, 10));
            add(items, y == 8 ? 4 : 0);
        }
        base.push_back(place(wordS, WordX, 26, 10));
        const int gx[] = {40, 190, 90, 150, 66, 176, 120, 24};
        for (int k = 0; k < 24; ++k) {
            auto items = base;
            items.push_back(place(glint, gx[k % 8], 28 + (k * 7) % 26, 11));
            add(items, k % 6 == 0 ? 11 : 0);
        }
        expectSequence(sequence(b, f0, n), fin::FinaleSequence);
    }
    // Sequences 1-3: the table dims, the master concedes, and the question.
    Canvas dim(160, 67, 0);
    for (int y = 0; y < dim.h; ++y) {
        for (int x = 0; x < dim.w; ++x)
            dim.set(x, y, (x + y) % 2 ? Outline : 0);
    }
    Sprite dimS = addSprite(b, dim);
    // The beaten master reels, staggers back and falls to his knees as the board comes down.
    for (int j = 0; j < 3; ++j) {
        Sprite board = addSprite(b, closingBoard(j));
        Style st = fighterStyle(Who[j]);
        const PoseId fall[3] = {PoseId::Reel, PoseId::ReelBack, PoseId::Kneel};
        Sprite falls[3];
        for (int k = 0; k < 3; ++k) {
            Figure f = drawFighter(st, fighterPose(fall[k]), 1);
            falls[k] = addSprite(b, f.sprite, f.anchorX, f.anchorY);
        }
        Sprite shadowJ = addSprite(b, sh, 20, sh.h / 2);
        int f0 = -1, n = 0;
        // board height, the master's pose and his x at each frame
        const struct {
            int y, pose, x;
        } steps[] = {{-62, 0, 56}, {-40, 0, 54}, {-18, 1, 50}, {4, 1, 46},  {14, 2, 42},
                     {18, 2, 40},  {17, 2, 40},  {18, 2, 40},  {18, 2, 40}, {18, 2, 40}};
        for (const auto& step : steps) {
            int fr =
                frame(b,
                      {place(dimS, 0, 0, 1, 160), place(board, 84, step.y, 5),
                       place(shadowJ, step.x, 131, 2), place(falls[step.pose], step.x, 131, 6)},
                      n == 4                   ? 3
                      : step.y == 18 && n == 5 ? 12
                                               : 0);
            if (f0 < 0)
                f0 = fr;
            ++n;
        }
        expectSequence(sequence(b, f0, n), fin::AgainSequences[j]);
    }
    return finishScene(b);
}

} // namespace gen

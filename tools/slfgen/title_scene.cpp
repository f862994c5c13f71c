// title_scene.cpp — start1.slf. The game draws image 0 down the screen, plays the opening
// (sequence 0: the name slams into place over a night arena), draws the panels (images 11 and
// 12), scrolls the story (sequence 4) up through the view, raises the menu board (sequence 3)
// and then highlights one entry at a time (sequences 5, 2, 1, 6). Sequence 7 teaches the keys.
#include "title_scene.h"

#include <cmath>
#include <string>

#include "arenas.h"
#include "builder.h"
#include "common/scene_contract.h"
#include "effects.h"
#include "fighters.h"
#include "font.h"

namespace gen {
namespace {

namespace start1 = contract::start1;

// Image 0: a band of carved stone, ten rows, that tiles down the screen.
Canvas slideBand() {
    Canvas c(contract::ScreenWidth, start1::SlideStep, 0);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            double t = 0.3 + 0.25 * fbm(x * 0.1, y * 0.3, 61, 2) - y * 0.02;
            uint8_t v = shade({Steel, 0, 7}, t, x, y);
            if (y == 0)
                v = col(Steel, 6);
            if (y == 9)
                v = Outline;
            if (x % 40 == 0 || (x % 40 == 20 && y > 4))
                v = Outline;
            c.set(x, y, v);
        }
    }
    return c;
}

// The night arena behind the title: a violet sky, a big moon, distant peaks and a stone ring.
Canvas titleBackground() {
    Canvas c(ViewW, ViewH, 0);
    for (int y = 0; y < ViewH; ++y) {
        for (int x = 0; x < ViewW; ++x)
            c.set(x, y, shadeSmooth({Dusk, 0, 9}, double(y) / 110.0, x, y));
    }
    Rng rng(71);
    for (int i = 0; i < 70; ++i) {
        int x = rng.range(ViewW), y = rng.range(70);
        c.set(x, y, col(Grey, 9 + rng.range(7)));
    }
    // the moon
    for (int y = 24; y < 96; ++y) {
        for (int x = 260; x < 320; ++x) {
            double dx = x - 300, dy = y - 40;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < 16) {
                double t = 0.9 - 0.25 * fbm(x * 0.15, y * 0.15, 72, 3) - d / 80;
                c.set(x, y, shade({Gold, 8, 15}, t, x, y));
            } else if (d < 25 && (25 - d) * 1.8 > bayer(x, y))
                c.set(x, y, col(Dusk, 10));
        }
    }
    for (int layer = 0; layer < 2; ++layer) {
        for (int x = 0; x < ViewW; ++x) {
            double h =
                70 + layer * 16 - 26 * fbm(x * 0.012 + layer, layer * 2.0, 73 + uint32_t(layer), 4);
            for (int y = int(h); y < ViewH; ++y) {
                c.set(x, y,
                      shade({Steel, 0, 4}, 0.5 - layer * 0.3 + 0.2 * fbm(x * 0.1, y * 0.1, 74, 2),
                            x, y));
            }
        }
    }
    // the stone floor of the ring, with torchlight on it
    for (int y = 112; y < ViewH; ++y) {
        for (int x = 0; x < ViewW; ++x) {
            double glow = std::exp(-std::pow((x - 160) / 120.0, 2));
            double t =
                0.25 + 0.35 * glow + 0.15 * fbm(x * 0.1, y * 0.3, 75, 2) + (y < 115 ? 0.2 : 0);
            uint8_t v = shade({Canyon, 1, 9}, t, x, y);
            if ((x + (y / 6) * 9) % 26 == 0 || y % 6 == 0)
                v = col(Canyon, 1);
            c.set(x, y, v);
        }
    }
    // two braziers at the edges of the ring
    for (int side = 0; side < 2; ++side) {
        int cx = side == 0 ? 8 : 311;
        for (int y = 92; y < 118; ++y) {
            for (int x = cx - 2; x <= cx + 2; ++x)
                c.set(x, y, shade({Wood, 1, 9}, 0.8 - (x - cx + 2) * 0.18, x, y));
        }
        for (int x = cx - 6; x <= cx + 6; ++x) {
            for (int y = 88; y < 93; ++y) {
                c.set(x, y,
                      shade({Steel, 1, 10}, 0.9 - (y - 88) * 0.15 - std::abs(x - cx) * 0.03, x, y));
            }
        }
        for (int y = 70; y < 88; ++y) {
            for (int x = cx - 6; x <= cx + 6; ++x) {
                double u = (x - cx) / 6.0, v = (88 - y) / 18.0;
                double width = (1 - v) * (0.8 + 0.25 * std::sin(v * 9 + side));
                if (std::fabs(u) > width)
                    continue;
                double heat = 1 - std::fabs(u) / (width + 0.01) * 0.6 - v * 0.5;
                c.set(x, y, shade({Fire, 4, 15}, heat, x, y));
            }
        }
    }
    return c;
}

// The panels fill the screen above and below the view.
Canvas topPanel() {
    Canvas c = framedPanel(contract::ScreenWidth, contract::ViewTop, Gold);
    drawHeadlineCentred(c, 160, 6, "SHIFTFIGHT", 2, {Gold, 6, 15}, Outline);
    return c;
}

Canvas bottomPanel() {
    Canvas c =
        framedPanel(contract::ScreenWidth, contract::ScreenHeight - start1::BottomPanelY, Gold);
    drawTextCentred(c, 160, 7, "three duels . two shift keys . one hero", col(Gold, 13), Outline);
    // The panel stays up from the opening to the fight, under screens with other keys: each
    // screen says its own keys in the view.
    drawTextCentred(c, 160, 19, "RENN against the masters of the old roads", col(Steel, 13),
                    Outline);
    return c;
}

// The story that rises through the view (sequence 4), on its own dark board.
Canvas storyBoard() {
    const char* lines[] = {"Three masters hold the old roads:",
                           "DARO of the burning dunes,",
                           "ROKKA of the red canyon,",
                           "BRIGA of the bridge at dusk.",
                           "",
                           "RENN walks out to meet them,",
                           "with nothing but his two hands",
                           "and the courage of a beginner.",
                           "any key: on to the menu"};
    Canvas c = textPanel(232, 99, col(Gold, 8));
    for (int i = 0; i < 9; ++i) {
        drawTextCentred(c, 116, 4 + i * 10 + (i == 8 ? 2 : 0), lines[i],
                        i == 8 ? col(Steel, 12) : col(i == 5 ? Gold : Grey, i == 5 ? 14 : 13),
                        Outline);
    }
    return c;
}

const char* const MenuLines[4] = {"DARO   of the dunes", "ROKKA  of the canyon",
                                  "BRIGA  of the bridge", "how to play"};
// The board has room below the last entry for its descenders and a line of the menu's keys.
const int MenuX = 14, MenuY = 50, MenuW = 190, EntryH = 15, MenuH = 82;

Canvas menuBoard() {
    Canvas c = framedPanel(MenuW, MenuH, Gold);
    for (int i = 0; i < 4; ++i)
        drawText(c, 22, 7 + i * EntryH, MenuLines[i], col(Grey, 11), Outline);
    drawTextCentred(c, MenuW / 2, MenuH - 16, "up/down . enter . esc quits", col(Steel, 12),
                    Outline);
    return c;
}

Canvas menuHighlight(int i, bool flash) {
    Canvas c(MenuW - 10, EntryH - 2, 0);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            bool edge = y == 0 || y == c.h - 1 || x == 0 || x == c.w - 1;
            c.set(x, y,
                  edge ? col(Gold, flash ? 15 : 11)
                       : shade({Red, 1, 6}, 0.8 - double(y) / c.h * 0.5, x, y));
        }
    }
    drawText(c, 17, 2, MenuLines[i], col(Gold, flash ? 15 : 14), Outline);
    // a pointer at the left of the entry
    for (int j = 0; j < 7; ++j) {
        for (int k = 0; k <= 3 - std::abs(j - 3); ++k)
            c.set(5 + k, 3 + j, col(Gold, 13));
    }
    return c;
}

// How to play: the loop that wins, step by step, then the other keys.
Canvas howToPlay() {
    Canvas c = framedPanel(300, 127, Gold);
    drawHeadlineCentred(c, 150, 5, "HOW TO WIN", 2, {Gold, 6, 15}, Outline);
    struct Line {
        const char* when;
        const char* what;
    };
    const Line loop[] = {{"he winds up:", "tap SPACE alone to guard"},
                         {"fists flash gold:", "hold one SHIFT to strike"},
                         {"you close in:", "let go of every key at once,"},
                         {"", "hit or miss, or he hits you"}};
    for (int i = 0; i < 4; ++i) {
        if (loop[i].when[0])
            drawText(c, 18, 24 + i * 10, loop[i].when, col(Gold, 14), Outline);
        drawText(c, 126, 24 + i * 10, loop[i].what, col(Grey, 14), Outline);
    }
    drawTextCentred(c, 150, 64, "stand with no key held and he attacks", col(Red, 12), Outline);
    drawTextCentred(c, 150, 73, "left shift punches, right shift kicks", col(Grey, 12), Outline);
    drawTextCentred(c, 150, 82, "both shifts: a flying kick, a gamble", col(Grey, 12), Outline);
    drawTextCentred(c, 150, 91, "that nearly always gets you hit", col(Grey, 12), Outline);
    drawTextCentred(c, 150, 101, "alt sound   esc give up   alt+s music off", col(Steel, 12),
                    Outline);
    drawTextCentred(c, 150, 111, "any key: back to the menu", col(Gold, 12), Outline);
    return c;
}

} // namespace

std::vector<uint8_t> buildTitleScene() {
    Builder b;
    beginScene(b, true);
    Canvas bg = titleBackground();
    setBackground(b, bg);
    addNumbered(b, start1::SlideImage, slideBand());
    addNumbered(b, start1::TopPanelImage, topPanel());
    addNumbered(b, start1::BottomPanelImage, bottomPanel());

    Canvas logoPic = logo();
    Sprite lg = addSprite(b, logoPic, logoPic.w / 2, 0);
    Canvas sub(240, 12, 0);
    // short enough for the menu board to cover it whole when it rises over it
    drawTextCentred(sub, 120, 1, "two shift keys", col(Gold, 13), Outline);
    Sprite subtitle = addSprite(b, sub, 120, 0);
    Canvas gl = blockSpark(6);
    Sprite glint = addSprite(b, gl, 6, 6);

    // Sequence 0: the name slams down from twice its size, a glint runs along it.
    int first = -1, count = 0;
    const int factors[] = {1, 1, 2, 3, 4, 6, 10, 0};
    for (int f : factors) {
        int sizeChange = f == 0 ? 0 : logoPic.w / f;
        int drawnW = logoPic.w + (f == 0 ? 0 : logoPic.w / f);
        int drawnH = logoPic.h + (f == 0 ? 0 : logoPic.h / f);
        WriterPlacement p = place(lg, 160, 0, 5, sizeChange);
        p.x = int16_t(160 - drawnW / 2);
        p.y = int16_t(30 - drawnH / 2);
        int fr = frame(b, {p}, f == 0 ? 4 : 0);
        if (first < 0)
            first = fr;
        ++count;
    }
    WriterPlacement settled = place(lg, 160, 30 - logoPic.h / 2, 5);
    for (int i = 0; i < 14; ++i) {
        std::vector<WriterPlacement> items = {settled};
        items.push_back(place(glint, 50 + i * 17, 24 + (i % 3) * 4, 6));
        if (i >= 6)
            items.push_back(place(subtitle, 160, 52, 5));
        frame(b, items, i % 4 == 0 ? 11 : 0);
        ++count;
    }
    for (int i = 0; i < 10; ++i) {
        frame(b, {settled, place(subtitle, 160, 52, 5)});
        ++count;
    }
    expectSequence(sequence(b, first, count), start1::OpeningSequence);

    // The fighters who stand beside the menu, one for each entry.
    Sprite figures[4];
    const Fighter who[4] = {Fighter::Daro, Fighter::Rokka, Fighter::Briga, Fighter::Renn};
    for (int i = 0; i < 4; ++i) {
        Figure fig =
            drawFighter(fighterStyle(who[i]), fighterPose(i == 3 ? PoseId::Victory : PoseId::Guard),
                        i == 3 ? 1 : -1);
        figures[i] = addSprite(b, fig.sprite, fig.anchorX, fig.anchorY);
    }
    Canvas board = menuBoard();
    Sprite boardS = addSprite(b, board);
    Sprite storyS = addSprite(b, storyBoard(), 116, 0);
    Sprite highlights[4], flashes[4];
    for (int i = 0; i < 4; ++i) {
        highlights[i] = addSprite(b, menuHighlight(i, false));
        flashes[i] = addSprite(b, menuHighlight(i, true));
    }
    Canvas groundShade = groundShadow(40, col(Canyon, 1));
    Sprite shadowS = addSprite(b, groundShade, 20, groundShade.h / 2);

    // Sequence 1, 2: menu entries 2 and 1 (the game maps entries 0-3 to 5, 2, 1, 6).
    auto menuSeq = [&](int entry) {
        int f0 = -1, n = 0;
        for (int i = 0; i < 3; ++i) {
            std::vector<WriterPlacement> items;
            items.push_back(place(i == 0 ? flashes[entry] : highlights[entry], MenuX + 5,
                                  MenuY + 5 + entry * EntryH, 10));
            items.push_back(place(shadowS, 262, 126, 1));
            items.push_back(place(figures[entry], 262 + (i == 0 ? 6 : i == 1 ? 2 : 0), 126, 5));
            int fr = frame(b, items, i == 0 ? 8 : 0);
            if (f0 < 0)
                f0 = fr;
            ++n;
        }
        expectSequence(sequence(b, f0, n), start1::MenuSequences[entry]);
    };
    menuSeq(2); // 1
    menuSeq(1); // 2

    // Sequence 3: the menu board rises into place; its last picture becomes the menu's ground.
    {
        int f0 = -1, n = 0;
        const int ys[] = {ViewH, 116, 96, 78, 64, 56, MenuY, MenuY - 1, MenuY};
        for (int y : ys) {
            int fr = frame(b, {place(boardS, MenuX, y, 5)}, y == MenuY && n == 6 ? 12 : 0);
            if (f0 < 0)
                f0 = fr;
            ++n;
        }
        expectSequence(sequence(b, f0, n), start1::MenuBoardSequence);
    }
    // Sequence 4: the story board, one frame, placed at the top; the game moves it up.
    expectSequence(sequence(b, frame(b, {place(storyS, 160, 0, 5)}), 1), start1::ScrollSequence);
    menuSeq(0); // 5
    menuSeq(3); // 6
    // Sequence 7: how to play.
    Sprite howS = addSprite(b, howToPlay());
    expectSequence(sequence(b, frame(b, {place(howS, 10, 3, 20)}, 8), 1),
                   start1::InformationSequence);
    return finishScene(b);
}

} // namespace gen

// intro_scene.cpp — start2.slf, played over the last menu picture. Sequences 0, 2 and 3 bring
// on opponent 0, 1 and 2: a board slides over the menu, the opponent steps onto it a sixth larger
// than in the fight, with a name and a line of character; sequence 1 calls the fight and
// darkens the view for the arena.
#include "intro_scene.h"

#include <string>

#include "builder.h"
#include "common/scene_contract.h"
#include "effects.h"
#include "fighters.h"
#include "font.h"

namespace gen {
namespace {

struct Intro {
    Fighter who;
    const char* name;
    const char* title;
    const char* lines[3];
    const char* tip; // one thing to do against this opponent
    Ramp ramp;
};

const Intro Intros[3] = {
    {Fighter::Daro,
     "DARO",
     "the dune nomad",
     {"He has crossed the sand sea", "forty times and never lost", "his way. Or a fight. Yet."},
     "tip: strike as your fists flash gold",
     Orange},
    {Fighter::Rokka,
     "ROKKA",
     "the quarryman",
     {"Breaks stone with bare fists.", "Slow to anger, slower to", "fall. Do not trade blows."},
     "tip: let go as you close in",
     Olive},
    {Fighter::Briga,
     "BRIGA",
     "warden of the bridge",
     {"Nobody crosses the bridge at", "dusk without her leave. She", "strikes before you blink."},
     "tip: fists flash gold? hold one SHIFT",
     Purple},
};

Canvas introBoard(const Intro& in) {
    Canvas c = framedPanel(300, 120, in.ramp);
    drawHeadline(c, 16, 12, in.name, 3, {in.ramp, 5, 15}, Outline);
    drawText(c, 18, 42, in.title, col(Gold, 13), Outline);
    return c;
}

Canvas introLine(const char* text) {
    Canvas c(textWidth(text) + 2, 10, 0);
    drawText(c, 0, 0, text, col(Grey, 14), Outline);
    return c;
}

Canvas introTip(const char* text) {
    Canvas c(textWidth(text) + 2, 10, 0);
    drawText(c, 0, 0, text, col(Gold, 14), Outline);
    return c;
}

} // namespace

std::vector<uint8_t> buildIntroScene() {
    Builder b;
    beginScene(b, false);
    Canvas dark(160, 67, 0);
    for (int y = 0; y < dark.h; ++y) {
        for (int x = 0; x < dark.w; ++x)
            dark.set(x, y, (x + y) % 2 ? Outline : 0);
    }
    Sprite half = addSprite(b, dark);
    Canvas solid(160, 67, Outline);
    Sprite black = addSprite(b, solid);

    Sprite boards[3], figures[3], lines[3][4];
    for (int i = 0; i < 3; ++i) {
        boards[i] = addSprite(b, introBoard(Intros[i]));
        Figure fig = drawFighter(fighterStyle(Intros[i].who), fighterPose(PoseId::Taunt), -1);
        figures[i] = addSprite(b, fig.sprite, fig.anchorX, fig.anchorY);
        for (int j = 0; j < 3; ++j)
            lines[i][j] = addSprite(b, introLine(Intros[i].lines[j]));
        lines[i][3] = addSprite(b, introTip(Intros[i].tip));
    }
    Canvas fightWord(textWidth("FIGHT!", 5) + 12, 7 * 5 + 12, 0);
    drawHeadline(fightWord, 5, 5, "FIGHT!", 5, {Fire, 5, 15}, Outline);
    Sprite fight = addSprite(b, fightWord, fightWord.w / 2, fightWord.h / 2);

    auto intro = [&](int i) {
        int f0 = -1, n = 0;
        auto add = [&](const std::vector<WriterPlacement>& items, int sound) {
            int fr = frame(b, items, sound);
            if (f0 < 0)
                f0 = fr;
            ++n;
        };
        // the board slides in from the right over a darkened menu
        const int xs[] = {320, 240, 150, 70, 22, 10, 10};
        for (int x : xs)
            add({place(half, 0, 0, 1, 160), place(boards[i], x, 6, 5)}, x == 10 && n == 5 ? 12 : 0);
        // the opponent, a sixth larger than in the fight, strides in
        std::vector<WriterPlacement> base = {place(half, 0, 0, 1, 160), place(boards[i], 10, 6, 5)};
        const Sprite& fg = figures[i];
        for (int k = 0; k < 5; ++k) {
            auto items = base;
            WriterPlacement p = place(fg, 0, 0, 8, fg.w / 6);
            int drawnW = fg.w + fg.w / 6, drawnH = fg.h + fg.h / 6;
            p.x = int16_t(250 + (4 - k) * 14 - drawnW / 2);
            p.y = int16_t(131 - drawnH);
            items.push_back(p);
            add(items, k == 4 ? 4 : 0);
            if (k == 4)
                base = items;
        }
        // the lines of character, one after another
        for (int j = 0; j < 4; ++j) {
            base.push_back(place(lines[i][j], 28, 62 + j * 12 + (j == 3 ? 4 : 0), 9));
            for (int k = 0; k < 8; ++k)
                add(base, k == 0 ? 9 : 0);
        }
        // the tip stays up over four seconds (8 + 68 frames at 18.2 a second) before the fight
        // is called
        for (int k = 0; k < 68; ++k)
            add(base, 0);
        expectSequence(sequence(b, f0, n), contract::start2::IntroSequences[i]);
    };
    intro(0); // 0
    // Sequence 1: "FIGHT!" slams in, then the view goes dark for the arena.
    {
        int f0 = -1, n = 0;
        const int factors[] = {1, 2, 3, 5, 0};
        std::vector<WriterPlacement> dim = {place(half, 0, 0, 1, 160)};
        for (int f : factors) {
            int sc = f == 0 ? 0 : fight.w / f;
            int dw = fight.w + (f ? fight.w / f : 0), dh = fight.h + (f ? fight.h / f : 0);
            WriterPlacement p = place(fight, 0, 0, 10, sc);
            p.x = int16_t(160 - dw / 2);
            p.y = int16_t(66 - dh / 2);
            auto items = dim;
            items.push_back(p);
            int fr = frame(b, items, f == 0 ? 5 : 0);
            if (f0 < 0)
                f0 = fr;
            ++n;
        }
        for (int k = 0; k < 12; ++k) {
            frame(b, {place(half, 0, 0, 1, 160), place(fight, 160, 66, 10)});
            ++n;
        }
        frame(b, {place(black, 0, 0, 1, 160), place(fight, 160, 66, 10)});
        frame(b, {place(black, 0, 0, 1, 160)});
        n += 2;
        expectSequence(sequence(b, f0, n), contract::start2::FightCallSequence);
    }
    intro(1); // 2
    intro(2); // 3
    return finishScene(b);
}

} // namespace gen

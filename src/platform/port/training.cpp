// training.cpp — the training display: a panel at the top left of the picture, over the fight's
// top panel, whose left part holds nothing, so the fighters stay in view. It shows the three
// fight keys as icons (lit while the game holds them), the move playing with its frame and the
// frames left, the move rule the last frame matched, both energies and the fight's frame count.
#include "platform/port/training.h"

#include <cstdio>

#include "platform/port/port_state.h"

namespace {

using port::Colour;

struct Training {
    bool listening;
    void (*chained)(const FightFrameRecord& record); // the listener that was there before
    bool haveFrame;
    FightFrameRecord last;
    port::Outcome outcome;
    uint32_t outcomeFrame; // the frame it came in
};

constexpr uint32_t OutcomeFrames = 30; // told for a second and a half of fight frames

Training training;

// The rules' key bits: 4 Space, 2 Left Shift, 1 Right Shift.
constexpr int8_t SpaceBit = 4, LeftShiftBit = 2, RightShiftBit = 1;
constexpr int8_t HitOpponent = 2, HitPlayer = 3;

void onFightFrame(const FightFrameRecord& record) {
    if (training.chained)
        training.chained(record);
    port::Outcome now = port::outcomeOf(record);
    if (now != port::Outcome::None || record.frame < training.outcomeFrame) {
        training.outcome = now; // a new blow's outcome, or a new fight
        training.outcomeFrame = record.frame;
    }
    training.last = record;
    training.haveFrame = true; // drawn with the frame's picture, which follows at once
}

const char* keysName(int8_t keys) {
    static const char* const names[8] = {"NONE",  "RS",     "LS",     "LS+RS",
                                         "SPACE", "SPC+RS", "SPC+LS", "ALL"};
    return keys >= 0 && keys < 8 ? names[keys] : "ANY";
}

void slotText(char* out, size_t size, const char* what, int8_t slot) {
    if (slot == -1) {
        out[0] = 0;
    } else if (slot == -2) {
        std::snprintf(out, size, " %s NONE", what);
    } else {
        std::snprintf(out, size, " %s %d", what, slot);
    }
}

// A key icon: a key cap, lit while held.
void drawKey(port::Canvas& c, int x, int y, int scale, const char* label, bool held) {
    int w = port::textWidth(label, scale) + 6 * scale, h = (port::GlyphHeight + 4) * scale;
    port::fillBox(c, x, y, w, h, held ? Colour{252, 200, 64, 255} : Colour{70, 76, 100, 255});
    port::fillBox(c, x + scale, y + scale, w - 2 * scale, h - 3 * scale,
                  held ? Colour{255, 228, 140, 255} : Colour{96, 104, 136, 255});
    port::drawText(c, x + 3 * scale, y + scale + scale / 2, scale, label,
                   held ? Colour{40, 24, 0, 255} : Colour{200, 204, 220, 255});
}

} // namespace

namespace port {

void trainingListen() {
    if (training.listening)
        return;
    training.listening = true;
    training.chained = traceHooks.fightFrame;
    traceHooks.fightFrame = onFightFrame;
}

void trainingForget() {
    if (training.listening && traceHooks.fightFrame == onFightFrame)
        traceHooks.fightFrame = training.chained;
    training = Training{};
}

TrainingView trainingView() {
    TrainingView v{};
    v.inFight = gameReadsKeys();
    v.haveFrame = v.inFight && training.haveFrame;
    v.frame = training.last;
    bool recent = training.last.frame - training.outcomeFrame < OutcomeFrames;
    v.outcome = v.haveFrame && recent ? training.outcome : Outcome::None;
    return v;
}

void ruleText(const MoveRuleRecord& r, char* out, size_t size) {
    char running[16], finished[16], frames[24] = "", chance[16] = "", outcome[32];
    slotText(running, sizeof running, "RUN", r.running);
    slotText(finished, sizeof finished, "END", r.finished);
    if (r.firstFrame != -1 || r.lastFrame != -1) {
        std::snprintf(frames, sizeof frames, " F%d-%d", r.firstFrame == -1 ? 0 : r.firstFrame,
                      r.lastFrame == -1 ? 99 : r.lastFrame);
    }
    if (r.chance != -1)
        std::snprintf(chance, sizeof chance, " %d%%", r.chance);
    const char* hit = r.action == HitOpponent ? " HIT OPP"
                      : r.action == HitPlayer ? " HIT YOU"
                                              : "";
    if (r.nextSequence == -1) {
        std::snprintf(outcome, sizeof outcome, "GO ON%s", hit);
    } else {
        std::snprintf(outcome, sizeof outcome, "SEQ %d%s", r.nextSequence, hit);
    }
    std::snprintf(out, size, "%s%s%s%s%s -> %s", keysName(r.keys), running, finished, frames,
                  chance, outcome);
}

void drawTrainingPanel(Canvas& c, const TrainingView& v) {
    const FightFrameRecord& f = v.frame;
    const int s = 1; // a font pixel to an overlay pixel: five lines fill the fight's top panel
    const Colour gold{252, 200, 64, 255}, grey{200, 204, 220, 255};
    int line = (GlyphHeight + 4) * s;
    int lines = v.inFight ? 5 : 1;
    int panelH = lines * line + (v.inFight ? 5 : 4) * s; // the key row is a pixel taller
    char rule[80] = "";
    bool ruled = v.haveFrame && f.row >= 0;
    if (ruled)
        ruleText(f.rule, rule, sizeof rule);
    int panelW = textWidth("RULE 00  ", s) + textWidth(rule, s) + 8 * s;
    int minW = textWidth("ENERGY  YOU 00  OPPONENT 00", s) + 8 * s;
    if (panelW < minW || !ruled)
        panelW = minW;
    if (panelW > OverlayWidth)
        panelW = OverlayWidth;
    fillBox(c, 0, 0, panelW, panelH, {8, 10, 24, 210});
    int x = 4 * s, y = 3 * s;
    if (!v.inFight) {
        drawText(c, x, y, s, "TRAINING: NO FIGHT RUNS", gold);
        return;
    }
    char text[128];
    std::snprintf(text, sizeof text, "TRAINING  FRAME %u", v.haveFrame ? f.frame + 1 : 0u);
    drawText(c, x, y, s, text, gold);
    y += line;
    drawText(c, x, y + s, s, "KEYS", grey);
    int8_t keys = v.haveFrame ? f.keys : 0;
    int kx = x + textWidth("KEYS  ", s);
    drawKey(c, kx, y - s, s, "LSHIFT", keys & LeftShiftBit);
    kx += textWidth("LSHIFT", s) + 9 * s;
    drawKey(c, kx, y - s, s, "SPACE", keys & SpaceBit);
    kx += textWidth("SPACE", s) + 9 * s;
    drawKey(c, kx, y - s, s, "RSHIFT", keys & RightShiftBit);
    y += line + s;
    if (v.haveFrame && f.sequence >= 0) {
        int shown = f.currentFrame < 0 ? f.sequenceFrames : f.currentFrame;
        int left = f.sequenceFrames - shown;
        std::snprintf(text, sizeof text, "MOVE  SEQ %d  FRAME %d/%d  LEFT %d", f.sequence, shown,
                      f.sequenceFrames, left < 0 ? 0 : left);
    } else {
        std::snprintf(text, sizeof text, "MOVE  NONE");
    }
    drawText(c, x, y, s, text, grey);
    y += line;
    if (ruled) {
        std::snprintf(text, sizeof text, "RULE %d  %s", f.row, rule);
    } else {
        std::snprintf(text, sizeof text, "RULE  NONE");
    }
    drawText(c, x, y, s, text, grey);
    y += line;
    std::snprintf(text, sizeof text, "ENERGY  YOU %d  OPPONENT %d",
                  v.haveFrame ? f.playerEnergy : 0, v.haveFrame ? f.opponentEnergy : 0);
    drawText(c, x, y, s, text, grey);
}

void drawTrainingWords(Canvas& c, const TrainingView& v, const Settings& s) {
    const Colour gold{252, 200, 64, 255}, grey{200, 204, 220, 255}, red{255, 120, 100, 255};
    const int scale = 1, line = GlyphHeight + 4;
    if (!v.inFight) {
        fillBox(c, 0, 0, textWidth("TRAINING: NO FIGHT RUNS", scale) + 8, line + 4,
                {8, 10, 24, 210});
        drawText(c, 4, 3, scale, "TRAINING: NO FIGHT RUNS", gold);
        return;
    }
    char lines[WordLines][WordLineSize];
    fightWords(v.haveFrame ? v.frame : FightFrameRecord{}, v.outcome, s, lines);
    int width = textWidth("OPPONENT WINDS UP A PUNCH: GUARD (SPACE / LSHIFT)", scale) + 8;
    fillBox(c, 0, 0, width, WordLines * line + 4, {8, 10, 24, 210});
    for (int i = 0; i < WordLines; ++i) {
        bool warn = i == 1 && v.haveFrame && windingUp(v.frame);
        bool hurt = i == 2 && v.outcome == Outcome::Hit;
        drawText(c, 4, 3 + i * line, scale, lines[i], warn || hurt ? red : i == 2 ? gold : grey);
    }
}

void drawTrainingPicture(Canvas& canvas) {
    if (settings().trainingLevel == TrainingLevel::Keys) {
        drawTrainingWords(canvas, trainingView(), settings());
    } else {
        drawTrainingPanel(canvas, trainingView());
    }
}

} // namespace port

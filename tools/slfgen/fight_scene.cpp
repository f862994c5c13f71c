// fight_scene.cpp — the fight files. Each move is a list of beats between the hero (left,
// facing right) and the opponent (right, facing left). The opponent's attacks open with a
// three-frame tell (the window in which the right Shift key counters), and every move that
// ends in a hit on the hero shows that hit in its last frames.
#include "fight_scene.h"

#include <algorithm>

#include "arenas.h"
#include "choreo.h"
#include "common/scene_contract.h"
#include "effects.h"
#include "fight_timing.h"
#include "font.h"
#include "hud.h"

namespace gen {
namespace {

namespace fight = contract::fight;

// Home places on guard, and the places of the close exchange (both 54 pixels apart, the
// reach of a blow).
const int HeroHome = 106, OppHome = 214;
const int HeroClose = 133, OppClose = 187;
const int Reach = 52;

using P = PoseId;

// Stretches one beat so the whole list has exactly `total` frames.
void fit(std::vector<Beat>& beats, size_t stretch, int total) {
    int sum = 0;
    for (const Beat& b : beats)
        sum += b.frames;
    beats[stretch].frames += total - sum;
    if (beats[stretch].frames < 1)
        beats[stretch].frames = 1;
}

Beat beat(P hero, int hx, P opp, int ox, int frames, int sound = 0) {
    Beat b;
    b.hero = hero, b.hx = hx, b.opp = opp, b.ox = ox, b.frames = frames, b.sound = sound;
    return b;
}
Beat spark(Beat b, SparkKind k, SparkAt at) {
    b.spark = k;
    b.at = at;
    return b;
}

// A shuffle forward: one beat a frame, stepping and settling in turn.
void advance(std::vector<Beat>& out, bool heroMoves, P still, int stillX, P settle, int from,
             int to, int frames) {
    for (int i = 0; i < frames; ++i) {
        int x = from + (to - from) * (i + 1) / frames;
        P moving = (i % 2 == 0) ? P::Step : settle;
        out.push_back(heroMoves ? beat(moving, x, still, stillX, 1)
                                : beat(still, stillX, moving, x, 1));
    }
}

// Idle (9): both breathe on guard, out of step with each other, over `total` frames.
std::vector<Beat> idle(int total) {
    const P hero[4] = {P::Guard, P::GuardBreath, P::GuardBreath, P::Guard};
    const P opp[4] = {P::Guard, P::Guard, P::GuardBreath, P::GuardBreath};
    std::vector<Beat> b;
    for (int i = 0; i < 4; ++i) {
        int frames = total * (i + 1) / 4 - total * i / 4;
        if (frames > 0)
            b.push_back(beat(hero[i], HeroHome, opp[i], OppHome, frames));
    }
    return b;
}

// The guard (12): the opponent's blow meets the hero's raised arms and he steps back home; in
// the last `drop` frames the hero lowers his guard and a gold star flashes on his fists, the
// moment to strike again. It is the only warm flash on the hero: the how-to and the tips call
// it "fists flash gold". A short guard leaves the opponent's last steps home to the first
// frames of the flash, so he never jumps home in one frame.
std::vector<Beat> guard(int total, int drop) {
    const int ox = HeroHome + Reach;
    std::vector<Beat> b = {spark(beat(P::Block, HeroHome - 2, P::Punch, ox, 1, 12),
                                 SparkKind::Block, SparkAt::OppHand),
                           beat(P::Block, HeroHome - 4, P::PunchWind, ox + 10, 1)};
    const int fewestSteps = 3;
    int back = total - drop - 2;
    int steps = back >= fewestSteps ? back : std::min(fewestSteps, total - 2);
    for (int i = 0; i < steps; ++i) {
        int x = ox + 10 + (OppHome - ox - 10) * (i + 1) / steps;
        P opp = (steps - 1 - i) % 2 ? P::Step : P::Guard; // he arrives on guard
        if (i < back) {
            b.push_back(beat(P::Block, HeroHome - 3 + 3 * (i + 1) / back, opp, x, 1));
        } else {
            b.push_back(spark(beat(P::Guard, HeroHome, opp, x, 1),
                              i == back ? SparkKind::Ready : SparkKind::ReadyGlow,
                              SparkAt::HeroHand));
        }
    }
    int rest = total - 2 - steps; // flash frames with both at home
    if (rest > 0) {
        b.push_back(spark(beat(P::Guard, HeroHome, P::Guard, OppHome, rest),
                          back < steps ? SparkKind::ReadyGlow : SparkKind::Ready,
                          SparkAt::HeroHand));
    }
    return b;
}

// The opponent's tell: three frames of wind-up with a glint, the window for a counter.
void tell(std::vector<Beat>& b, P windUp, SparkAt where, int sound) {
    for (int i = 0; i < 3; ++i) {
        Beat t = spark(
            beat(P::Guard, HeroHome, windUp, OppHome + (i == 0 ? 0 : 2), 1, i == 0 ? sound : 0),
            SparkKind::Glint, where);
        b.push_back(t);
    }
}

// Opponent's punch (4): the tell, the approach, the blow on the hero.
std::vector<Beat> punchAttack(int total) {
    std::vector<Beat> b;
    tell(b, P::PunchWind, SparkAt::OppHand, 9);
    advance(b, false, P::Guard, HeroHome, P::PunchWind, OppHome, HeroHome + Reach + 12, total - 6);
    b.push_back(beat(P::Guard, HeroHome, P::PunchHalf, HeroHome + Reach + 6, 1));
    b.push_back(beat(P::Guard, HeroHome, P::Punch, HeroHome + Reach + 2, 1, 6));
    b.push_back(spark(beat(P::Reel, HeroHome - 6, P::Punch, HeroHome + Reach, 1, 5), SparkKind::Hit,
                      SparkAt::HeroHead));
    return b;
}

// Opponent's kick (5): the chambered knee is the tell; it steps in and chambers again.
std::vector<Beat> kickAttack(int total) {
    std::vector<Beat> b;
    tell(b, P::KickChamber, SparkAt::OppFoot, 10);
    advance(b, false, P::Guard, HeroHome, P::Guard, OppHome, HeroHome + Reach + 16, total - 6);
    b.push_back(beat(P::Guard, HeroHome, P::KickChamber, HeroHome + Reach + 14, 1));
    b.push_back(beat(P::Guard, HeroHome, P::Kick, HeroHome + Reach + 6, 1, 6));
    b.push_back(spark(beat(P::Reel, HeroHome - 6, P::Kick, HeroHome + Reach + 4, 1, 5),
                      SparkKind::Hit, SparkAt::HeroChest));
    return b;
}

// Counter to the punch (6): the hero parries the coming blow and drives the opponent home.
std::vector<Beat> punchCounter() {
    const int ox = HeroHome + Reach + 14;
    return {
        spark(beat(P::Block, HeroHome, P::Punch, ox, 1, 12), SparkKind::Block, SparkAt::HeroHand),
        beat(P::PunchWind, HeroHome + 4, P::Reel, ox + 6, 1),
        spark(beat(P::Punch, HeroHome + 16, P::Reel, ox + 10, 2, 8), SparkKind::Block,
              SparkAt::OppHead),
        beat(P::Guard, HeroHome + 10, P::ReelBack, ox + 22, 2),
        beat(P::Guard, HeroHome + 4, P::Step, OppHome - 8, 1),
        beat(P::GuardBreath, HeroHome, P::Guard, OppHome, 2)};
}

// Counter to the kick (7): the hero checks the kick with his own.
std::vector<Beat> kickCounter() {
    const int ox = HeroHome + Reach + 20;
    return {beat(P::KickChamber, HeroHome + 2, P::KickChamber, ox, 1),
            spark(beat(P::Kick, HeroHome + 8, P::KickChamber, ox, 2, 11), SparkKind::Block,
                  SparkAt::HeroFoot),
            beat(P::KickChamber, HeroHome + 6, P::Reel, ox + 10, 2),
            beat(P::Guard, HeroHome + 2, P::ReelBack, ox + 24, 2),
            beat(P::Guard, HeroHome, P::Guard, OppHome, 2)};
}

// The hero's strikes (0 punch, 1 kick): a lunge that reaches the opponent's guard on the last
// frame; held to the end, it lands.
std::vector<Beat> strike(bool kick, int total) {
    std::vector<Beat> b;
    P wind = kick ? P::KickChamber : P::PunchWind;
    int target = OppHome - Reach - (kick ? 6 : 0);
    b.push_back(beat(wind, HeroHome, P::Guard, OppHome, 1));
    advance(b, true, P::Guard, OppHome, kick ? P::Guard : P::PunchWind, HeroHome, target - 10,
            total - 3);
    // two frames: from the wind-up straight to the blow
    if (total >= 3)
        b.push_back(beat(kick ? wind : P::PunchHalf, target - 4, P::Guard, OppHome, 1));
    // Held to here, the blow lands: he snaps back. A swing that misses looks otherwise.
    b.push_back(
        beat(kick ? P::Kick : P::Punch, target, kick ? P::Reel : P::ReelBack, OppHome + 4, 1, 6));
    return b;
}

// The exchange after a punch (2) or kick (3): it follows a strike that landed and a swing that
// did not alike, so it opens without a spark (the shake and the opponent's bar tell a hit); they
// trade close in, and the opponent has the last word.
std::vector<Beat> exchange(bool kicks, int total) {
    const int hx = HeroClose, ox = OppClose;
    std::vector<Beat> b;
    int landX = OppHome - Reach - (kicks ? 6 : 0);
    b.push_back(beat(kicks ? P::KickChamber : P::Guard, landX + 4, P::Guard, OppHome + 2, 1, 13));
    b.push_back(beat(P::Step, (landX + hx) / 2, P::Step, (OppHome + ox) / 2 + 4, 1));
    // the trade: the opponent swings, the hero blocks; the hero swings, the opponent blocks
    const std::vector<Beat> trade = {
        beat(P::Guard, hx, kicks ? P::KickChamber : P::PunchWind, ox, 1),
        spark(beat(P::Block, hx - 2, kicks ? P::Kick : P::Punch, ox + (kicks ? 4 : -4), 1, 12),
              SparkKind::Block, kicks ? SparkAt::OppFoot : SparkAt::OppHand),
        beat(kicks ? P::KickChamber : P::PunchWind, hx, P::Guard, ox, 1),
        spark(beat(kicks ? P::Kick : P::Hook, hx + 2, P::Block, ox + 2, 1, 13), SparkKind::Block,
              kicks ? SparkAt::HeroFoot : SparkAt::HeroHand),
    };
    int middle = total - 4;
    for (int i = 0; i < middle; ++i)
        b.push_back(trade[size_t(i % 4)]);
    b.push_back(beat(P::Guard, hx, kicks ? P::KickChamber : P::PunchWind, ox + 2, 1));
    b.push_back(spark(beat(P::Reel, hx - 8, kicks ? P::Kick : P::Punch, ox - 2, 1, 5),
                      SparkKind::Hit, kicks ? SparkAt::HeroChest : SparkAt::HeroHead));
    return b;
}

// Swings from the guard (10 kick, 11 hook): big, but the opponent is ready for them.
std::vector<Beat> swing(bool kick, int total) {
    std::vector<Beat> b;
    int target = OppHome - Reach - (kick ? 8 : 0);
    b.push_back(beat(kick ? P::KickChamber : P::PunchWind, HeroHome + 4, P::Guard, OppHome, 1));
    advance(b, true, P::Guard, OppHome, kick ? P::KickChamber : P::PunchWind, HeroHome + 4,
            target - 8, total - 4);
    // three frames: the blow meets the block for one frame only
    b.push_back(spark(beat(kick ? P::Kick : P::Hook, target, P::Block, OppHome + 2,
                           total >= 4 ? 2 : 1, kick ? 12 : 13),
                      SparkKind::Block, kick ? SparkAt::HeroFoot : SparkAt::HeroHand));
    b.push_back(beat(kick ? P::KickChamber : P::Guard, target - 6, P::Guard, OppHome + 2, 1));
    return b;
}

// The special (8): a crouch, a flying kick, the opponent turns it aside and strikes back.
std::vector<Beat> special(int total) {
    std::vector<Beat> b;
    b.push_back(beat(P::Crouch, HeroHome - 4, P::Guard, OppHome, 2, 2));
    const int xs[] = {HeroHome + 10, HeroHome + 32, HeroHome + 52, HeroHome + 66};
    const int dys[] = {-16, -26, -24, -14};
    for (int i = 0; i < 4; ++i) {
        Beat air =
            beat(P::JumpKick, xs[i], i >= 2 ? P::Block : P::Guard, OppHome + (i == 3 ? 4 : 0), 1);
        air.heroDy = dys[i];
        if (i == 2) {
            air = spark(air, SparkKind::Block, SparkAt::HeroFoot);
            air.sound = 12;
        }
        b.push_back(air);
    }
    const int landX = HeroHome + 52;
    b.push_back(beat(P::Crouch, landX, P::Step, OppHome + 8, 2));
    b.push_back(beat(P::Guard, landX, P::PunchWind, OppHome + 8, 2));
    b.push_back(beat(P::Guard, landX, P::Punch, landX + Reach, 1, 6));
    b.push_back(spark(beat(P::ReelBack, landX - 8, P::Punch, landX + Reach, 1, 5), SparkKind::Hit,
                      SparkAt::HeroHead));
    fit(b, 6, total);
    return b;
}

// The defeat (13): the hero reels, sinks and falls; the opponent stands over him; the
// question of a new fight.
std::vector<Beat> defeat() {
    const int ox = HeroHome + Reach;
    return {
        spark(beat(P::Reel, HeroHome - 4, P::Punch, ox, 2, 5), SparkKind::Hit, SparkAt::HeroHead),
        beat(P::ReelBack, HeroHome - 10, P::Guard, ox + 8, 3),
        beat(P::Kneel, HeroHome - 14, P::Guard, ox + 12, 4, 3),
        beat(P::Down, HeroHome - 30, P::Guard, ox + 16, 4),
        beat(P::Down, HeroHome - 30, P::Taunt, ox + 16, 10)};
}

Canvas defeatPanel() {
    Canvas c = textPanel(124, 34, col(Red, 9));
    drawTextCentred(c, 62, 5, "you are beaten", col(Red, 12), Outline);
    drawTextCentred(c, 62, 19, "play again? (y/n)", col(Gold, 14), Outline);
    return c;
}

} // namespace

std::vector<uint8_t> buildFightScene(int opponent) {
    return buildFightScene(opponent, fightTiming(opponent));
}

std::vector<uint8_t> buildFightScene(int opponent, const FightTiming& t) {
    Builder b;
    beginScene(b, true);
    setBackground(b, opponent == 0 ? dunesArena() : opponent == 1 ? canyonArena() : bridgeArena());
    Ramp oppGem = opponent == 0 ? Orange : opponent == 1 ? Olive : Purple;
    addNumbered(b, fight::OpponentBarImage, energyBar(oppGem));
    addNumbered(b, fight::PlayerBarImage, energyBar(Blue));
    addNumbered(b, fight::CellGapImage, cellGap());
    addNumbered(b, fight::ClockDigitImage, clockDigits());
    const char* const names[3] = {"DARO", "ROKKA", "BRIGA"};
    addNumbered(b, fight::ClockFrameImage, clockFrame(names[opponent % 3], oppGem));

    Stage st;
    Fighter opp = opponent == 0 ? Fighter::Daro : opponent == 1 ? Fighter::Rokka : Fighter::Briga;
    initStage(st, b, opp, arenaShadow(opponent));
    st.groundY = GroundY;

    playBeats(st, strike(false, t.strike));      // 0
    playBeats(st, strike(true, t.strike));       // 1
    playBeats(st, exchange(false, t.exchange2)); // 2
    playBeats(st, exchange(true, t.exchange3));  // 3
    playBeats(st, punchAttack(t.attack4));       // 4
    playBeats(st, kickAttack(t.attack5));        // 5
    playBeats(st, punchCounter());               // 6
    playBeats(st, kickCounter());                // 7
    playBeats(st, special(t.special));           // 8
    expectSequence(playBeats(st, idle(t.idle)), fight::IdleSequence);
    playBeats(st, swing(true, t.swing)); // 10
    expectSequence(playBeats(st, swing(false, t.swing)), fight::LastMoveSequence);
    expectSequence(playBeats(st, guard(t.guard, t.guardDrop)), fight::OpeningSequence);
    // the question sits top left, clear of the winner standing over the hero
    Sprite panel = addSprite(b, defeatPanel(), 62, 0);
    expectSequence(playBeats(st, defeat(), {place(panel, 72, 3, 30)}, 9), fight::DefeatSequence);
    return finishScene(b);
}

} // namespace gen

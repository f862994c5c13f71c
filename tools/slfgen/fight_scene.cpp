// fight_scene.cpp — the fight files. Each move is a list of beats between the hero (left,
// facing right) and the opponent (right, facing left). The opponent's attacks open with a
// three-frame tell (the window in which the right Shift key counters), and every move that
// ends in a hit on the hero shows that hit in its last frames.
#include "fight_scene.h"

#include "arenas.h"
#include "choreo.h"
#include "effects.h"
#include "font.h"
#include "hud.h"

namespace gen {
namespace {

const int HeroHome = 116, OppHome = 204;

using P = PoseId;

// Stretches a middle beat so the whole list has exactly `total` frames.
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

// The opponent's approach during an attack: a few frames of steps from home toward the hero.
void approach(std::vector<Beat>& out, P heroPose, P oppPose, int from, int to, int frames) {
    for (int i = 0; i < frames; ++i) {
        int x = from + (to - from) * (i + 1) / frames;
        out.push_back(beat(heroPose, HeroHome, (i % 2) ? P::Step : oppPose, x, 1));
    }
}

// Idle: both breathe on guard, out of step with each other.
std::vector<Beat> idle() {
    return {beat(P::Guard, HeroHome, P::Guard, OppHome, 2),
            beat(P::GuardBreath, HeroHome, P::Guard, OppHome, 2),
            beat(P::GuardBreath, HeroHome, P::GuardBreath, OppHome, 2),
            beat(P::Guard, HeroHome, P::GuardBreath, OppHome, 2)};
}

// The guard: the opponent's blow meets the hero's raised arms, and it steps back.
std::vector<Beat> guard() {
    return {spark(beat(P::Block, HeroHome - 2, P::Punch, OppHome - 34, 2, 12), SparkKind::Block,
                  SparkAt::OppHand),
            beat(P::Block, HeroHome - 3, P::Guard, OppHome - 16, 2),
            beat(P::Block, HeroHome - 2, P::Guard, OppHome - 6, 2),
            beat(P::Block, HeroHome, P::GuardBreath, OppHome, 3)};
}

// Opponent's punch (4): the tell, the approach, the blow on the hero.
std::vector<Beat> punchAttack(int total) {
    std::vector<Beat> b;
    b.push_back(spark(beat(P::Guard, HeroHome, P::PunchWind, OppHome, 1, 9), SparkKind::Glint,
                      SparkAt::OppHand));
    b.push_back(beat(P::Guard, HeroHome, P::PunchWind, OppHome, 2));
    int steps = total - 5;
    approach(b, P::Guard, P::PunchWind, OppHome, OppHome - 36, steps);
    b.push_back(beat(P::Guard, HeroHome, P::Punch, OppHome - 44, 1, 6));
    b.push_back(spark(beat(P::Reel, HeroHome - 6, P::Punch, OppHome - 44, 1, 5), SparkKind::Hit,
                      SparkAt::HeroHead));
    return b;
}

// Opponent's kick (5): the chambered knee is the tell.
std::vector<Beat> kickAttack(int total) {
    std::vector<Beat> b;
    b.push_back(spark(beat(P::Guard, HeroHome, P::KickChamber, OppHome, 1, 10), SparkKind::Glint,
                      SparkAt::OppFoot));
    b.push_back(beat(P::Guard, HeroHome, P::KickChamber, OppHome, 2));
    approach(b, P::Guard, P::KickChamber, OppHome, OppHome - 30, total - 5);
    b.push_back(beat(P::Guard, HeroHome, P::Kick, OppHome - 40, 1, 6));
    b.push_back(spark(beat(P::Reel, HeroHome - 6, P::Kick, OppHome - 40, 1, 5), SparkKind::Hit,
                      SparkAt::HeroChest));
    return b;
}

// Counter to the punch (6): the hero parries and drives the opponent back.
std::vector<Beat> punchCounter() {
    return {spark(beat(P::Block, HeroHome, P::Punch, OppHome - 30, 1, 12), SparkKind::Block,
                  SparkAt::HeroHand),
            beat(P::PunchWind, HeroHome + 4, P::Reel, OppHome - 24, 1),
            spark(beat(P::Punch, HeroHome + 12, P::Reel, OppHome - 14, 2, 8), SparkKind::Block,
                  SparkAt::OppHead),
            beat(P::Guard, HeroHome + 8, P::ReelBack, OppHome - 4, 2),
            beat(P::Guard, HeroHome + 4, P::Guard, OppHome, 2),
            beat(P::GuardBreath, HeroHome, P::Guard, OppHome, 1)};
}

// Counter to the kick (7): the hero checks the kick with his own.
std::vector<Beat> kickCounter() {
    return {beat(P::KickChamber, HeroHome, P::KickChamber, OppHome - 12, 1),
            spark(beat(P::Kick, HeroHome + 6, P::KickChamber, OppHome - 16, 2, 11),
                  SparkKind::Block, SparkAt::HeroFoot),
            beat(P::KickChamber, HeroHome + 4, P::Reel, OppHome - 8, 2),
            beat(P::Guard, HeroHome + 2, P::ReelBack, OppHome, 2),
            beat(P::Guard, HeroHome, P::Guard, OppHome, 2)};
}

// The hero's strikes (0 punch, 1 kick): they reach the opponent's guard on the last frame.
std::vector<Beat> punchStrike(int total) {
    std::vector<Beat> b = {beat(P::PunchWind, HeroHome, P::Guard, OppHome, 1),
                           beat(P::Step, HeroHome + 8, P::Guard, OppHome, 1),
                           beat(P::Punch, HeroHome + 16, P::Block, OppHome, 1, 6)};
    fit(b, 0, total);
    return b;
}
std::vector<Beat> kickStrike(int total) {
    std::vector<Beat> b = {beat(P::KickChamber, HeroHome, P::Guard, OppHome, 1),
                           beat(P::KickChamber, HeroHome + 6, P::Guard, OppHome, 1),
                           beat(P::Kick, HeroHome + 14, P::Block, OppHome, 1, 6)};
    fit(b, 0, total);
    return b;
}

// The exchange after a punch (2) or kick (3): the hero's blow lands first, then they trade
// close in, and the opponent has the last word.
std::vector<Beat> exchange(bool kicks, int total) {
    const int hx = HeroHome + 10, ox = OppHome - 12;
    P heroBlow = kicks ? P::Kick : P::Punch;
    SparkAt heroAt = kicks ? SparkAt::OppChest : SparkAt::OppHead;
    std::vector<Beat> b;
    b.push_back(spark(beat(heroBlow, HeroHome + 16, P::ReelBack, OppHome + 4, 1, 4), SparkKind::Hit,
                      heroAt));
    b.push_back(beat(kicks ? P::KickChamber : P::Guard, hx, P::Reel, OppHome, 1));
    // the trade: the opponent swings, the hero blocks; the hero swings, the opponent blocks
    const std::vector<Beat> trade = {
        beat(P::Guard, hx, P::PunchWind, ox, 1),
        spark(beat(P::Block, hx - 2, P::Punch, ox - 6, 1, 12), SparkKind::Block, SparkAt::OppHand),
        beat(P::PunchWind, hx, P::Guard, ox, 1),
        spark(beat(kicks ? P::Kick : P::Hook, hx + 4, P::Block, ox + 2, 1, 13), SparkKind::Block,
              kicks ? SparkAt::HeroFoot : SparkAt::HeroHand),
    };
    int middle = total - 4;
    for (int i = 0; i < middle; ++i)
        b.push_back(trade[size_t(i % 4)]);
    b.push_back(beat(P::Guard, hx, kicks ? P::KickChamber : P::PunchWind, ox, 1));
    b.push_back(spark(beat(P::Reel, hx - 8, kicks ? P::Kick : P::Punch, ox - 8, 1, 5),
                      SparkKind::Hit, kicks ? SparkAt::HeroChest : SparkAt::HeroHead));
    return b;
}

// Swings from the guard (10 kick, 11 hook): big, but the opponent is ready for them.
std::vector<Beat> swing(bool kick, int total) {
    std::vector<Beat> b;
    if (kick)
        b = {beat(P::KickChamber, HeroHome + 2, P::Guard, OppHome, 1),
             spark(beat(P::Kick, HeroHome + 12, P::Block, OppHome + 2, 2, 12), SparkKind::Block,
                   SparkAt::HeroFoot),
             beat(P::KickChamber, HeroHome + 6, P::Guard, OppHome + 2, 1),
             beat(P::Guard, HeroHome, P::Guard, OppHome, 1)};
    else
        b = {beat(P::PunchWind, HeroHome + 2, P::Guard, OppHome, 1),
             spark(beat(P::Hook, HeroHome + 14, P::Block, OppHome + 2, 2, 13), SparkKind::Block,
                   SparkAt::HeroHand),
             beat(P::Guard, HeroHome + 6, P::Guard, OppHome + 2, 1),
             beat(P::Guard, HeroHome, P::Guard, OppHome, 1)};
    fit(b, 0, total);
    return b;
}

// The special (8): a crouch, a flying kick, the opponent turns it aside and strikes back.
std::vector<Beat> special(int total) {
    std::vector<Beat> b;
    b.push_back(beat(P::Crouch, HeroHome - 4, P::Guard, OppHome, 2, 2));
    Beat air = beat(P::JumpKick, HeroHome + 8, P::Guard, OppHome, 1);
    air.heroDy = -14;
    b.push_back(air);
    air.hx = HeroHome + 24, air.heroDy = -22;
    b.push_back(air);
    air.hx = HeroHome + 38, air.heroDy = -20, air.opp = P::Block;
    air = spark(air, SparkKind::Block, SparkAt::HeroFoot);
    air.sound = 12;
    b.push_back(air);
    air = beat(P::JumpKick, HeroHome + 30, P::Block, OppHome + 2, 1);
    air.heroDy = -10;
    b.push_back(air);
    b.push_back(beat(P::Crouch, HeroHome + 22, P::Guard, OppHome, 2));
    b.push_back(beat(P::Guard, HeroHome + 20, P::PunchWind, OppHome - 4, 2));
    b.push_back(beat(P::Guard, HeroHome + 20, P::Punch, OppHome - 24, 1, 6));
    b.push_back(spark(beat(P::ReelBack, HeroHome + 12, P::Punch, OppHome - 24, 1, 5),
                      SparkKind::Hit, SparkAt::HeroHead));
    fit(b, 6, total);
    return b;
}

// The defeat (13): the hero reels, sinks and falls; the opponent stands over him; the
// question of a new fight.
std::vector<Beat> defeat() {
    return {spark(beat(P::Reel, HeroHome - 4, P::Punch, OppHome - 40, 2, 5), SparkKind::Hit,
                  SparkAt::HeroHead),
            beat(P::ReelBack, HeroHome - 10, P::Guard, OppHome - 30, 3),
            beat(P::Kneel, HeroHome - 12, P::Guard, OppHome - 24, 4, 3),
            beat(P::Down, HeroHome - 26, P::Guard, OppHome - 20, 4),
            beat(P::Down, HeroHome - 26, P::Taunt, OppHome - 20, 10)};
}

Canvas defeatPanel() {
    Canvas c = textPanel(180, 34, col(Red, 9));
    drawTextCentred(c, 90, 5, "you are beaten", col(Red, 12), Outline);
    drawTextCentred(c, 90, 19, "play again? (y/n)", col(Gold, 14), Outline);
    return c;
}

} // namespace

FightTiming fightTiming(int opponent) {
    switch (opponent) {
    case 0:
        return {16, 17, 5, 15, 6, 14};
    case 1:
        return {12, 13, 7, 11, 7, 12};
    default:
        return {9, 10, 8, 8, 8, 11};
    }
}

std::vector<uint8_t> buildFightScene(int opponent) {
    Builder b;
    beginScene(b, true);
    setBackground(b, opponent == 0 ? dunesArena() : opponent == 1 ? canyonArena() : bridgeArena());
    Ramp oppGem = opponent == 0 ? Orange : opponent == 1 ? Olive : Purple;
    addNumbered(b, 9, energyBar(oppGem, false));
    addNumbered(b, 10, energyBar(Blue, true));
    addNumbered(b, 11, cellGap());
    addNumbered(b, 12, clockDigits());
    addNumbered(b, 18, clockFrame());

    Stage st;
    Fighter opp = opponent == 0 ? Fighter::Daro : opponent == 1 ? Fighter::Rokka : Fighter::Briga;
    initStage(st, b, opp, arenaShadow(opponent));
    st.groundY = GroundY;
    FightTiming t = fightTiming(opponent);

    playBeats(st, punchStrike(t.strike));       // 0
    playBeats(st, kickStrike(t.strike));        // 1
    playBeats(st, exchange(false, t.exchange)); // 2
    playBeats(st, exchange(true, t.exchange));  // 3
    playBeats(st, punchAttack(t.attack4));      // 4
    playBeats(st, kickAttack(t.attack5));       // 5
    playBeats(st, punchCounter());              // 6
    playBeats(st, kickCounter());               // 7
    playBeats(st, special(t.special));          // 8
    playBeats(st, idle());                      // 9
    playBeats(st, swing(true, t.swing));        // 10
    playBeats(st, swing(false, t.swing));       // 11
    playBeats(st, guard());                     // 12
    Sprite panel = addSprite(b, defeatPanel(), 90, 0);
    playBeats(st, defeat(), {place(panel, 160, 8, 30)}, 9); // 13
    return finishScene(b);
}

} // namespace gen

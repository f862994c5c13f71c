// choreo.cpp — turns beats into frames: shadows under both fighters, the fighters themselves
// (the hero in front), and the spark of the beat on its first two frames (a glint and the hero's
// ready star on all of them).
#include "choreo.h"

#include "effects.h"

namespace gen {

// Must run before any beat becomes a frame, since poseSprite and beatFrames store through st.b;
// the builder is only pointed to, so it has to outlive the stage. groundY is not set here and
// keeps its default unless the caller changes it.
void initStage(Stage& st, Builder& b, Fighter opponent, uint8_t shadowColour) {
    st.b = &b;
    st.hero.style = fighterStyle(Fighter::Renn);
    st.hero.facing = 1;
    st.opp.style = fighterStyle(opponent);
    st.opp.facing = -1;
    Canvas sh = groundShadow(40, shadowColour);
    st.shadow = addSprite(b, sh, sh.w / 2, sh.h / 2);
    Canvas shs = groundShadow(26, shadowColour);
    st.shadowSmall = addSprite(b, shs, shs.w / 2, shs.h / 2);
    // A spark of radius r is 2r + 1 pixels square, so anchor (r, r) is its exact centre pixel:
    // radius 11 gives 23 pixels, with 11 on either side.
    Canvas h = hitSpark(11, 5);
    st.hit = addSprite(b, h, 11, 11);
    Canvas sm = hitSpark(7, 9);
    st.smallHit = addSprite(b, sm, 7, 7);
    Canvas bl = blockSpark(7);
    st.block = addSprite(b, bl, 7, 7);
    Canvas gl = blockSpark(8);
    st.glint = addSprite(b, gl, 8, 8);
    Canvas rd = readyFlash(12);
    st.ready = addSprite(b, rd, rd.w / 2, rd.h / 2);
    Canvas rg = readyFlash(7);
    st.readyGlow = addSprite(b, rg, rg.w / 2, rg.h / 2);
}

// Looks the pose up by its number and draws it only on a miss, so each pose is stored once per
// fighter however many beats use it. The returned reference stays valid when later poses are
// added, because std::map does not move its elements.
const Sprite& poseSprite(Stage& st, Troupe& t, PoseId id) {
    int key = int(id);
    auto it = t.sprites.find(key);
    if (it != t.sprites.end())
        return it->second;
    Figure fig = drawFighter(t.style, fighterPose(id), t.facing);
    t.sprites[key] = addSprite(*st.b, fig.sprite, fig.anchorX, fig.anchorY);
    // The pixels are already in the scene, so they are dropped before the figure is copied into
    // the map, which then holds only the joints.
    fig.sprite = Canvas();
    t.figures[key] = fig;
    return t.sprites[key];
}

// Finds the scene position of the joint a spark sits on. The hero test relies on SparkAt listing
// all the hero's points before the opponent's, with HeroChest last among them.
static void sparkPoint(Stage& st, const Beat& bt, int* x, int* y) {
    bool hero = bt.at <= SparkAt::HeroChest;
    Troupe& t = hero ? st.hero : st.opp;
    // Called for its side effect: it fills t.figures for this pose. Without it the lookup below
    // would insert an empty figure.
    poseSprite(st, t, hero ? bt.hero : bt.opp);
    const Figure& f = t.figures[int(hero ? bt.hero : bt.opp)];
    int gx = hero ? bt.hx : bt.ox;
    int gy = st.groundY + (hero ? bt.heroDy : bt.oppDy);
    switch (bt.at) {
    case SparkAt::HeroHand:
    case SparkAt::OppHand:
        *x = gx + f.handX, *y = gy + f.handY;
        break;
    case SparkAt::HeroFoot:
    case SparkAt::OppFoot:
        *x = gx + f.footX, *y = gy + f.footY;
        break;
    case SparkAt::HeroHead:
    case SparkAt::OppHead:
        *x = gx + f.headX, *y = gy + f.headY;
        break;
    default:
        *x = gx + f.chestX, *y = gy + f.chestY;
        break;
    }
}

// Returns -1 when the beats hold no frames. The frames are appended one after another, so the
// first index and the count describe the whole run.
int beatFrames(Stage& st, const std::vector<Beat>& beats, int* count,
               const std::vector<WriterPlacement>& extra, int extraFrom) {
    int first = -1, shown = 0;
    for (const Beat& bt : beats) {
        for (int i = 0; i < bt.frames; ++i) {
            std::vector<WriterPlacement> items;
            // Only a jump of more than 6 pixels shrinks the hero's shadow; the shadow itself stays
            // on the ground line.
            bool heroAir = bt.heroDy < -6;
            items.push_back(place(heroAir ? st.shadowSmall : st.shadow, bt.hx, st.groundY, 1));
            items.push_back(place(st.shadow, bt.ox, st.groundY, 1));
            items.push_back(
                place(poseSprite(st, st.opp, bt.opp), bt.ox, st.groundY + bt.oppDy, 10));
            items.push_back(
                place(poseSprite(st, st.hero, bt.hero), bt.hx, st.groundY + bt.heroDy, 12));
            if (bt.spark == SparkKind::Ready || bt.spark == SparkKind::ReadyGlow) {
                int x, y;
                sparkPoint(st, bt, &x, &y);
                // From its second frame a Ready beat uses the same picture as ReadyGlow, so a
                // following ReadyGlow beat carries on without a jump in size.
                bool large = bt.spark == SparkKind::Ready && i == 0;
                items.push_back(place(large ? st.ready : st.readyGlow, x, y, 20));
            } else if (bt.spark != SparkKind::None && (i < 2 || bt.spark == SparkKind::Glint)) {
                int x, y;
                sparkPoint(st, bt, &x, &y);
                const Sprite& s = bt.spark == SparkKind::Hit        ? st.hit
                                  : bt.spark == SparkKind::SmallHit ? st.smallHit
                                  : bt.spark == SparkKind::Block    ? st.block
                                                                    : st.glint;
                // a spark shrinks on its second frame
                items.push_back(place(s, x, y, 20, i == 1 ? -(s.w / 3) : 0));
                if (i == 1) {
                    // Recentres the shrunk spark on the joint. The hit spark is 23 wide and loses
                    // 23 / 3 = 7, so it is 16 wide and starts 8 pixels left of x.
                    items.back().x = int16_t(x - (s.w - s.w / 3) / 2),
                    items.back().y = int16_t(y - (s.h - s.h / 3) / 2);
                }
            }
            // Counts frames over the whole call, not within a beat: 9 leaves frames 0 to 8 without
            // the extras.
            if (shown >= extraFrom)
                items.insert(items.end(), extra.begin(), extra.end());
            int f = frame(*st.b, items, i == 0 ? bt.sound : 0);
            if (first < 0)
                first = f;
            ++shown;
        }
    }
    *count += shown;
    return first;
}

int playBeats(Stage& st, const std::vector<Beat>& beats, const std::vector<WriterPlacement>& extra,
              int extraFrom) {
    // Has to start at zero, because beatFrames adds to the count instead of setting it.
    int count = 0;
    int first = beatFrames(st, beats, &count, extra, extraFrom);
    return sequence(*st.b, first, count);
}

} // namespace gen

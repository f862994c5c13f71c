// rig.cpp — poses a fighter's skeleton and paints it limb by limb, far side first, with lit
// capsules for limbs, a shaded torso and a head with the fighter's own headwear.
#include "rig.h"

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

const double Pi = 3.14159265358979323846;

// A point or direction in canvas pixels, with y growing downward, so a smaller y is higher up the
// figure.
struct V {
    double x, y;
};
V add(V a, V b) {
    return {a.x + b.x, a.y + b.y};
}
V scale(V a, double s) {
    return {a.x * s, a.y * s};
}

// Direction of a limb at angle a (degrees from straight down, positive forward).
V down(double a, int f) {
    // Only x is multiplied by f, so one set of angles serves both facings: 90 degrees gives (1, 0)
    // when f is 1 and (-1, 0) when f is -1.
    return {std::sin(a * Pi / 180) * f, std::cos(a * Pi / 180)};
}
V up(double a, int f) {
    return {std::sin(a * Pi / 180) * f, -std::cos(a * Pi / 180)};
}

// Lowers only the bright end of the range and keeps it at least one step above lo. Trousers of 1
// to 12 darkened by 3 become 1 to 9. The material is a copy, so the fighter's style stays
// unchanged.
Material darker(Material m, int by) {
    m.hi = m.hi - by < m.lo + 1 ? m.lo + 1 : m.hi - by;
    return m;
}

void limb(Canvas& c, V a, V b, double ra, double rb, const Material& m) {
    capsule(c, a.x, a.y, b.x, b.y, ra, rb, m);
}

// Joint positions in absolute canvas pixels, filled by pose(). F marks the front limbs, painted
// over the body, and B the back limbs, painted before it.
struct Skeleton {
    V hip, chest, neck, headC, shoulderF, shoulderB, elbowF, elbowB, handF, handB;
    V hipF, hipB, kneeF, kneeB, ankleF, ankleB, toeF, toeB;
};

// Works outward from the hip: each joint is its parent plus a segment of fixed length, so parents
// must be computed first. Nothing ties the feet to the ground; hipY and the leg angles must agree
// for a fighter to stand on it.
Skeleton pose(const Style& s, const Pose& p, V ground, int f) {
    Skeleton k;
    k.hip = add(ground, {p.hipX * f, p.hipY});
    V t = up(p.lean, f);
    k.chest = add(k.hip, scale(t, s.torso - s.chestR * 0.6));
    k.neck = add(k.hip, scale(t, s.torso + s.neck));
    k.headC = add(k.neck, scale(up(p.lean + p.head, f), s.headR * 0.9));
    V shoulder = add(k.hip, scale(t, s.torso - 3));
    k.shoulderF = add(shoulder, {1.5 * f, 0});
    k.shoulderB = add(shoulder, {-2.5 * f, -1});
    k.elbowF = add(k.shoulderF, scale(down(p.frontArm, f), s.upperArm));
    k.elbowB = add(k.shoulderB, scale(down(p.backArm, f), s.upperArm));
    // The elbow's bend is added to the upper arm's angle. The default 20 + 90 gives 110 degrees,
    // so the forearm points forward and slightly upward.
    k.handF = add(k.elbowF, scale(down(p.frontArm + p.frontElbow, f), s.foreArm));
    k.handB = add(k.elbowB, scale(down(p.backArm + p.backElbow, f), s.foreArm));
    k.hipF = add(k.hip, {2.0 * f, 0});
    k.hipB = add(k.hip, {-2.0 * f, -1});
    k.kneeF = add(k.hipF, scale(down(p.frontLeg, f), s.thigh));
    k.kneeB = add(k.hipB, scale(down(p.backLeg, f), s.thigh));
    // The knee's bend is subtracted, which folds the shin backward. The default 20 - 20 gives 0, a
    // vertical shin under a raised thigh.
    k.ankleF = add(k.kneeF, scale(down(p.frontLeg - p.frontKnee, f), s.shin));
    k.ankleB = add(k.kneeB, scale(down(p.backLeg - p.backKnee, f), s.shin));
    double shinF = p.frontLeg - p.frontKnee, shinB = p.backLeg - p.backKnee;
    // The foot is set at a right angle to the shin and turns with it: shin 0 and foot 0 give 90
    // degrees, flat and forward.
    k.toeF = add(k.ankleF, scale(down(shinF + 90 - p.frontFoot, f), s.footLen));
    k.toeB = add(k.ankleB, scale(down(shinB + 90 - p.backFoot, f), s.footLen));
    return k;
}

// Paints from shoulder to hand, then puts the shoulder dome on last to hide where the arm joins
// the body. The back arm loses three shades so that it recedes.
void drawArm(Canvas& c, const Style& s, V sh, V el, V ha, bool back, bool open) {
    int d = back ? 3 : 0;
    // Within this function the name up is the upper arm's material and hides the up() direction
    // helper.
    const Material& up = s.bareUpperArms ? s.skin : s.sleeve;
    const Material& fo = s.bareForearms ? s.skin : s.sleeve;
    limb(c, sh, el, s.armR + 0.4, s.armR - 0.2, darker(up, d));
    limb(c, el, ha, s.foreR + 0.2, s.foreR - 0.3, darker(fo, d));
    if (s.bareForearms && !s.bareUpperArms) {
        // the sleeve ends in a cuff just below the elbow
        V cuff = add(el, scale(add(ha, scale(el, -1)), 0.22));
        limb(c, el, cuff, s.foreR + 0.9, s.foreR + 0.7, darker(s.sleeve, d));
    }
    // The band starts three quarters of the way from elbow to hand; on a forearm of 16 it covers
    // the last 4 pixels.
    if (!s.bareForearms || s.headwear == Headwear::Wrap) {
        V wrap = add(el, scale(add(ha, scale(el, -1)), 0.75));
        limb(c, wrap, ha, s.foreR + 0.4, s.foreR + 0.3, darker(s.accent, d));
    }
    double r = open ? s.handR - 0.4 : s.handR;
    dome(c, ha.x, ha.y, r, r, darker(s.hands, d));
    if (s.shoulderPads) {
        dome(c, sh.x, sh.y + 1, s.armR + 1.0, s.armR + 0.2, darker(s.pad, d));
    } else {
        dome(c, sh.x, sh.y + 1, s.armR + 0.8, s.armR + 0.6, darker(up, d));
    }
}

void drawLeg(Canvas& c, const Style& s, V hp, V kn, V an, V toe, bool back) {
    int d = back ? 3 : 0;
    limb(c, hp, kn, s.thighR, s.thighR - 0.6, darker(s.pants, d));
    limb(c, kn, an, s.thighR - 0.7, s.shinR, darker(s.pants, d));
    // the foot: a wedge from heel to toe
    limb(c, an, toe, 2.6, 1.9, darker(s.feet, d));
    // cloth gathered at the ankle
    V wrap = add(an, scale(add(kn, scale(an, -1)), 0.18));
    limb(c, an, wrap, s.shinR + 0.3, s.shinR + 0.2, darker(s.pants, d + 2));
}

// Tests each pixel of a box around the torso, turning it into a distance along the leaning axis
// and one across it. The outline, shading and costume are all decided in those two coordinates, so
// they lean with the body.
void drawTorso(Canvas& c, const Style& s, const Skeleton& k, const Pose& p, int f) {
    V t = up(p.lean, f);
    V top = add(k.hip, scale(t, s.torso));
    V base = add(k.hip, scale(t, -2));
    double len = s.torso + 2;
    double rmax = std::max(s.chestR, s.waistR) + 2;
    int x0 = int(std::min(top.x, base.x) - rmax), x1 = int(std::max(top.x, base.x) + rmax);
    int y0 = int(std::min(top.y, base.y) - rmax), y1 = int(std::max(top.y, base.y) + rmax);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5 - base.x, py = y + 0.5 - base.y;
            double along = px * t.x + py * t.y;          // pixels up the torso from its base
            double across = (px * -t.y + py * t.x) * -f; // positive toward the front
            // These limits are where the two roundings below shrink the radius to zero: 3 pixels
            // under the base and 2 above the top.
            if (along < -3 || along > len + 2)
                continue;
            double a = std::max(0.0, std::min(1.0, along / len));
            // the chest swells toward the shoulders and rounds off at the top
            double shape = a < 0.55 ? a / 0.55 : 1.0;
            // A smoothstep from waist to chest radius, complete at 55% of the height. With the
            // default 7.8 and 10.5, halfway through the rise gives 9.15.
            double r = s.waistR + (s.chestR - s.waistR) * shape * shape * (3 - 2 * shape);
            if (along > len - 4) {
                r *= std::sqrt(
                    std::max(0.0, 1 - (along - (len - 4)) / 6.0 * (along - (len - 4)) / 6.0));
            }
            if (along < 0)
                r *= std::sqrt(std::max(0.0, 1 - along * along / 9.0));
            // a little belly at the front, a flatter back
            double rf = r * 1.06, rb = r * 0.94;
            double rr = across > 0 ? rf : rb;
            if (std::fabs(across) > rr)
                continue;
            double nx = across / rr;
            double nz = std::sqrt(std::max(0.0, 1 - nx * nx));
            // normal in screen space: across the torso axis
            double sx = nx * -t.y * -f, sy = nx * t.x * -f;
            // Ambient 0.22 plus diffuse light from the upper left and toward the viewer. drawHead
            // uses the same light vector and weights, so change both together or head and body
            // will look lit differently.
            double b =
                0.22 + 0.78 * std::max(0.0, sx * -0.48 + sy * -0.62 + nz * 0.62 + 0.1 * (a - 0.5));
            // Halves the brightness of the last pixel at the edge where the surface turns away
            // from the light, which makes the torso look round.
            if (std::fabs(across) > rr - 1 && sx * -0.48 + sy * -0.62 < 0.2)
                b *= 0.5;
            const Material* m = &s.top;
            // Heights count from the base, 2 pixels below the hip, so the belt lies from 0.5 to
            // 4.5 pixels above the hip joint.
            double belt0 = 2.5, belt1 = 6.5;
            if (along < belt0) {
                m = &s.pants;
            } else if (along < belt1) {
                m = &s.accent;
            } else if (s.vNeck && along > len - 10 && across > 0 &&
                       across < (along - (len - 10)) * 0.7) {
                m = &s.skin;
            }
            if (s.bareUpperArms && !s.vNeck && along > len - 3)
                m = &s.skin;
            // the lapel of a wrapped jacket, from the collar down to the belt
            if (s.vNeck && m == &s.top && along > belt1 && along < len - 8) {
                // The seam moves across the axis as it climbs, from -0.25 to 0.6 of the half
                // width. The enclosing test admits no pixel when the divisor is zero or negative.
                double lapel = rr * (-0.25 + 0.85 * (along - belt1) / (len - 8 - belt1));
                if (std::fabs(across - lapel) < 0.6)
                    b *= 0.55;
            }
            c.set(x, y, shade(*m, b, x, y));
        }
    }
    // belt ends hanging behind
    V tail0 = add(k.hip, add(scale(t, 4), {-s.waistR * f * 0.8, 0}));
    // The offset is in screen directions, so the belt ends hang downward however far the torso
    // leans.
    V tail1 = add(tail0, {-3.0 * f, 9});
    limb(c, tail0, tail1, 1.5, 1.1, darker(s.accent, 2));
}

// The skirt's lower corners sit 80% of the way down each thigh and 3 pixels outward, so it spreads
// with the stride. The points run in order around the edge, and the hem lines below reuse the
// lower three.
void drawRobe(Canvas& c, const Style& s, const Skeleton& k, int f) {
    V w0 = add(k.hip, {-s.waistR * f, -4}), w1 = add(k.hip, {s.waistR * f, -4});
    V kf = add(k.hipF, add(scale(add(k.kneeF, scale(k.hipF, -1)), 0.8), {3.0 * f, 2}));
    V kb = add(k.hipB, add(scale(add(k.kneeB, scale(k.hipB, -1)), 0.8), {-3.0 * f, 2}));
    std::vector<Pt> pts = {{w0.x, w0.y},
                           {w1.x, w1.y},
                           {kf.x, kf.y},
                           {(kf.x + kb.x) / 2, (kf.y + kb.y) / 2 + 2},
                           {kb.x, kb.y}};
    polygon(c, pts, darker(s.top, 1), 0.6, -0.2);
    // hem
    line(c, int(kf.x), int(kf.y), int((kf.x + kb.x) / 2), int((kf.y + kb.y) / 2 + 2),
         col(s.accent.ramp, 7));
    line(c, int((kf.x + kb.x) / 2), int((kf.y + kb.y) / 2 + 2), int(kb.x), int(kb.y),
         col(s.accent.ramp, 6));
}

void drawScarf(Canvas& c, const Style& s, const Skeleton& k, const Pose& p, int f) {
    V a = add(k.neck, {-2.0 * f, 2});
    // The flutter comes from the pose alone, so equal poses give equal pictures. A lean of 5 with
    // hipX 0 gives sin(1.5), nearly 1, and the first stretch drops about 8 pixels instead of 6.
    double wave = std::sin((p.lean + p.hipX) * 0.3);
    V b = add(a, {-12.0 * f, 6 + wave * 2});
    V d = add(b, {-10.0 * f, 10 + wave * 3});
    limb(c, a, b, 2.6, 2.2, darker(s.accent, 1));
    limb(c, b, d, 2.2, 1.4, darker(s.accent, 2));
}

void drawHead(Canvas& c, const Style& s, const Skeleton& k, const Pose& p, int f) {
    double r = s.headR;
    double a = (p.lean + p.head) * Pi / 180;
    // The rotation puts each pixel in the head's own frame, so face and headwear tilt with it and
    // mirror with f.
    double ca = std::cos(a), sa = std::sin(a);
    for (int y = int(k.headC.y - r - 2); y <= int(k.headC.y + r + 2); ++y) {
        for (int x = int(k.headC.x - r - 2); x <= int(k.headC.x + r + 2); ++x) {
            double dx = (x + 0.5 - k.headC.x), dy = (y + 0.5 - k.headC.y);
            // local coordinates: u forward, v down, in head radii
            double u = (dx * f * ca + dy * sa) / r;
            double v = (-dx * f * sa + dy * ca) / r;
            double d2 = u * u + v * v;
            // jaw: the face reaches a little further forward and down
            bool inFace =
                d2 <= 1 || (u > 0 && v > 0 &&
                            (u * 0.9) * (u * 0.9) + (v * 0.85) * (v * 0.85) <= 1.05 && v < 1.05);
            if (!inFace)
                continue;
            // Jaw pixels can lie outside the unit circle; capping d2 at 1 gives them an edge-on
            // normal.
            double nz = std::sqrt(std::max(0.0, 1 - std::min(d2, 1.0)));
            // The normal uses the unrotated offsets, which keeps the light in the upper left when
            // the head tilts or faces the other way.
            double nx = dx / r, ny = dy / r;
            double b = 0.22 + 0.78 * std::max(0.0, nx * -0.48 + ny * -0.62 + nz * 0.62);
            if (d2 > 0.78 && nx * -0.48 + ny * -0.62 < 0.2)
                b *= 0.55;
            // Materials are chosen in layers and the last match wins: skin, headwear, then mask
            // and beard, which both use the hair material.
            const Material* m = &s.skin;
            bool hairZone = false;
            switch (s.headwear) {
            case Headwear::Headband:
                hairZone = v < -0.35 || u < -0.35 || (v < 0.1 && u < 0.05);
                // The band is tested before the hair because the two zones overlap.
                if (v > -0.5 && v < -0.22 && u > -0.7) {
                    m = &s.accent;
                } else if (hairZone) {
                    m = &s.hair;
                }
                break;
            case Headwear::Wrap:
                if (v < -0.05 || u < -0.15)
                    m = &s.accent;
                if (v > -0.05 && v < 0.2 && u < 0.2 && u > -0.9)
                    m = &s.top;
                break;
            case Headwear::Bald:
                if (u < -0.55 && v > -0.3 && v < 0.4)
                    m = &s.hair; // a fringe of hair above the ear
                break;
            case Headwear::Hood:
                if (v < -0.2 || u < -0.1)
                    m = &s.top;
                break;
            }
            if (s.mask && v > 0.12 && u > -0.2)
                m = &s.hair;
            if (s.beard && v > 0.3 && u > -0.3)
                m = &s.hair;
            // nose and ear on a bare face
            if (m == &s.skin && s.headwear != Headwear::Wrap && u > -0.25 && u < 0.05 &&
                v > -0.05 && v < 0.25)
                b *= 0.7;
            uint8_t colour = shade(*m, b, x, y);
            // eye and brow
            if (m == &s.skin || (s.headwear == Headwear::Wrap && m == &s.top)) {
                // The enclosing material test keeps eye and brow off cloth and hair, so a headband
                // or hood covers part of the brow's area.
                if (u > 0.38 && u < 0.72 && v > -0.18 && v < 0.08) {
                    if (p.face == 2) {
                        colour = col(Grey, 2);
                    } else {
                        colour = (u > 0.55) ? col(Grey, 14) : Outline;
                    }
                }
                if (p.face == 1 && u > 0.35 && u < 0.8 && v > -0.3 && v < -0.16)
                    colour = Outline;
            }
            c.set(x, y, colour);
        }
    }
    if (s.headwear == Headwear::Headband) {
        // the headband's loose ends flutter behind the head
        V knot = add(k.headC, {-r * 0.85 * f, -r * 0.25});
        limb(c, knot, add(knot, {-6.0 * f, 3}), 1.3, 1.0, s.accent);
        limb(c, knot, add(knot, {-5.0 * f, 6}), 1.2, 0.9, darker(s.accent, 2));
    }
    if (s.headwear == Headwear::Wrap) {
        V knot = add(k.headC, {-r * 0.9 * f, -r * 0.1});
        limb(c, knot, add(knot, {-4.0 * f, 9}), 2.2, 1.5, darker(s.accent, 1));
    }
}

} // namespace

// Builds the skeleton once, then paints from back to front, each part covering earlier ones. The
// front arm comes last so that a raised guard passes in front of the face.
Figure drawFighter(const Style& s, const Pose& p, int facing) {
    constexpr int W = 170, H = 150;
    V ground = {W / 2.0, H - 12.0};
    Canvas c(W, H, 0);
    Skeleton k = pose(s, p, ground, facing);
    // far side first
    drawArm(c, s, k.shoulderB, k.elbowB, k.handB, true, p.openHands);
    drawLeg(c, s, k.hipB, k.kneeB, k.ankleB, k.toeB, true);
    if (s.scarf)
        drawScarf(c, s, k, p, facing);
    // neck
    limb(c, add(k.neck, scale(up(p.lean, facing), -4)), k.neck, 2.6, 2.4, s.skin);
    drawLeg(c, s, k.hipF, k.kneeF, k.ankleF, k.toeF, false);
    drawTorso(c, s, k, p, facing);
    if (s.robe)
        drawRobe(c, s, k, facing);
    drawHead(c, s, k, p, facing);
    drawArm(c, s, k.shoulderF, k.elbowF, k.handF, false, p.openHands);
    // Outlining waits until all parts are painted, and comes before cropping so the crop is
    // measured on the finished picture.
    outline(c, Outline);
    Figure fig;
    int dx, dy;
    fig.sprite = cropped(c, &dx, &dy);
    // Cropping moves the origin by (dx, dy), so the anchor moves too: the ground point is at x 85,
    // and a dx of 40 gives anchorX 45.
    fig.anchorX = int(ground.x) - dx;
    fig.anchorY = int(ground.y) - dy;
    // These offsets are from the ground point, so cropping does not affect them. Conversion drops
    // the fraction: the default pose has its head centre at -89.12, stored as -89.
    fig.handX = int(k.handF.x - ground.x), fig.handY = int(k.handF.y - ground.y);
    fig.footX = int(k.toeF.x - ground.x), fig.footY = int(k.toeF.y - ground.y);
    fig.headX = int(k.headC.x - ground.x), fig.headY = int(k.headC.y - ground.y);
    fig.chestX = int(k.chest.x - ground.x), fig.chestY = int(k.chest.y - ground.y);
    return fig;
}

} // namespace gen

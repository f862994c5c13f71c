// fighters.cpp — costumes and proportions of the four fighters, and the shared pose library.
#include "fighters.h"

namespace gen {

// Starts from the defaults of Style, which are the hero's look, and lets each opponent overwrite
// only what differs. A field that a case leaves out therefore stays the hero's, so changing a
// default in Style also changes every opponent that does not set it: Daro's leg lengths, for
// example, or Briga's skin. A value outside the enum matches no case and returns the hero's look.
Style fighterStyle(Fighter f) {
    Style s;
    switch (f) {
    case Fighter::Renn:
        break; // the defaults are the hero's
    case Fighter::Daro:
        // Each colour is a ramp with the lowest and highest shade used from it. The results screen
        // and closing boards take this opponent's ramp from their own table, so a new ramp here
        // has to be repeated there.
        s.top = {Orange, 2, 14};
        s.sleeve = {Orange, 2, 14};
        s.pants = {Sand, 1, 11};
        s.accent = {Red, 1, 11};
        s.feet = {Wood, 2, 12};
        s.headwear = Headwear::Wrap;
        s.robe = true;
        s.vNeck = false;
        s.skin = {Skin, 1, 11};
        s.hands = {Skin, 1, 11};
        s.torso = 31;
        s.upperArm = 18;
        s.foreArm = 17;
        s.armR = 3.7;
        s.foreR = 3.2;
        s.chestR = 8.5;
        s.waistR = 6.5;
        break;
    case Fighter::Rokka:
        s.top = {Olive, 2, 13};
        s.sleeve = {Olive, 2, 13};
        s.bareUpperArms = true;
        s.bareForearms = true;
        s.pants = {Wood, 2, 12};
        s.accent = {Steel, 3, 15};
        s.feet = {Steel, 1, 10};
        s.headwear = Headwear::Bald;
        s.beard = true;
        s.hair = {Canyon, 1, 9};
        s.skin = {Skin, 1, 12};
        s.hands = {Skin, 1, 12};
        s.shoulderPads = true;
        s.vNeck = true;
        // Rokka's bulk comes from the radii, not from longer limbs: his arm measures 17 + 16 = 33
        // against Daro's 18 + 17 = 35.
        s.headR = 7.4;
        s.torso = 33;
        s.chestR = 13.5;
        s.waistR = 10.5;
        s.armR = 5.2;
        s.foreR = 4.4;
        s.handR = 4.4;
        s.thighR = 6.4;
        s.shinR = 5;
        s.upperArm = 17;
        s.foreArm = 16;
        s.thigh = 25;
        s.shin = 24;
        break;
    case Fighter::Briga:
        s.top = {Purple, 2, 14};
        s.sleeve = {Purple, 2, 14};
        s.bareForearms = false;
        s.pants = {Steel, 1, 11};
        s.accent = {Gold, 2, 14};
        s.feet = {Steel, 0, 8};
        s.hands = {Steel, 1, 9};
        s.headwear = Headwear::Hood;
        s.mask = true;
        s.scarf = true;
        s.vNeck = false;
        s.headR = 6.2;
        s.torso = 31;
        s.chestR = 8.2;
        s.waistR = 6.2;
        s.armR = 3.6;
        s.foreR = 3.1;
        s.thigh = 26;
        s.shin = 26;
        s.thighR = 5.2;
        s.shinR = 3.6;
        break;
    }
    return s;
}

// Takes no fighter: one set of angles and hip heights serves all four body shapes, so an edit here
// alters that pose for everyone. Facing is not part of the pose either; the caller passes it to
// drawFighter.
Pose fighterPose(PoseId id) {
    Pose p;
    // the guard is the base the other poses change
    p.hipY = -47;
    // Fields not set in this base, such as hipX, head, face, openHands and the feet, keep the
    // defaults of Pose unless a case sets them.
    p.lean = 8;
    // Limb angles count from hanging straight down, positive towards the opponent: 94 is the level
    // punch, 170 the raised fist of Victory. Elbow and knee are the bend at the joint, near 0 when
    // the limb is straight.
    p.frontArm = 45, p.frontElbow = 105;
    p.backArm = 25, p.backElbow = 125;
    p.frontLeg = 24, p.frontKnee = 22;
    p.backLeg = -24, p.backKnee = 14;
    switch (id) {
    case PoseId::Guard:
        break;
    case PoseId::GuardBreath:
        // Stays close to Guard so the two can alternate: the hips sink by 1 and both knees bend 3
        // more, while the upper leg angles stay as they are.
        p.hipY = -46;
        p.lean = 10;
        p.frontArm = 42, p.frontElbow = 110;
        p.backArm = 22, p.backElbow = 128;
        p.frontKnee = 25, p.backKnee = 17;
        break;
    case PoseId::Block:
        // The legs and hip height are the guard's; only the upper body and hipX move back.
        p.lean = -4;
        p.hipX = -3;
        p.head = 12;
        p.frontArm = 80, p.frontElbow = 95;
        p.backArm = 62, p.backElbow = 112;
        p.face = 1;
        break;
    case PoseId::PunchWind:
        p.lean = 0;
        p.hipX = -2;
        p.frontArm = 10, p.frontElbow = 150;
        p.backArm = 50, p.backElbow = 100;
        p.face = 1;
        break;
    case PoseId::Punch:
        p.lean = 16;
        p.hipX = 6;
        p.hipY = -45;
        p.frontArm = 94, p.frontElbow = 2;
        p.backArm = 15, p.backElbow = 130;
        p.frontLeg = 38, p.frontKnee = 30;
        p.backLeg = -30, p.backKnee = 4;
        p.face = 1;
        break;
    case PoseId::KickChamber:
        p.hipY = -50;
        p.lean = -8;
        // The knee is lifted and folded here; Kick then opens it from 110 to 4 while the leg rises
        // from 85 to 100 and the body leans from -8 to -24.
        p.frontLeg = 85, p.frontKnee = 110;
        p.backLeg = -4, p.backKnee = 4;
        p.frontArm = 55, p.frontElbow = 100;
        p.backArm = 10, p.backElbow = 120;
        p.face = 1;
        break;
    case PoseId::Kick:
        p.hipY = -51;
        p.hipX = 2;
        p.lean = -24;
        p.frontLeg = 100, p.frontKnee = 4, p.frontFoot = 30;
        p.backLeg = -8, p.backKnee = 2;
        p.frontArm = 40, p.frontElbow = 110;
        p.backArm = -20, p.backElbow = 90;
        p.face = 1;
        break;
    case PoseId::Hook:
        p.lean = 20;
        p.hipX = 4;
        p.frontArm = 75, p.frontElbow = 60;
        p.backArm = 0, p.backElbow = 130;
        p.frontLeg = 32, p.frontKnee = 26;
        p.face = 1;
        break;
    case PoseId::Reel:
        // First of the three poses the finale plays for a beaten master: Reel, ReelBack, Kneel.
        // Hip height runs -47 (inherited), -44, -27, so reordering them or raising a later one
        // would break the fall.
        p.lean = -22;
        p.head = -18;
        p.hipX = -5;
        p.frontArm = -20, p.frontElbow = 50;
        p.backArm = -40, p.backElbow = 30;
        p.frontLeg = 30, p.frontKnee = 14;
        p.backLeg = -28, p.backKnee = 22;
        p.openHands = true;
        p.face = 2;
        break;
    case PoseId::ReelBack:
        p.lean = -32;
        p.head = -22;
        p.hipX = -9;
        p.hipY = -44;
        p.frontArm = -55, p.frontElbow = 30;
        p.backArm = -70, p.backElbow = 20;
        p.frontLeg = 45, p.frontKnee = 20;
        p.backLeg = -18, p.backKnee = 30;
        p.openHands = true;
        p.face = 2;
        break;
    case PoseId::Kneel:
        p.hipY = -27;
        p.lean = 24;
        p.head = 20;
        // A knee bend turns the shin back from the thigh: the front shin stands at 80 - 95 = -15,
        // nearly upright, and the back one at -5 - 92 = -97, along the ground.
        p.frontLeg = 80, p.frontKnee = 95;
        p.backLeg = -5, p.backKnee = 92, p.backFoot = -30;
        p.frontArm = 30, p.frontElbow = 20;
        p.backArm = 5, p.backElbow = 30;
        p.openHands = true;
        p.face = 2;
        break;
    case PoseId::Down:
        p.hipY = -7;
        p.hipX = 6;
        // The body lies on its back: the torso is tipped almost level, and the legs at 82 and 88
        // point the other way, which keeps the figure in one line.
        p.lean = -88;
        p.head = -4;
        p.frontLeg = 82, p.frontKnee = 24;
        p.backLeg = 88, p.backKnee = 6;
        p.frontArm = -100, p.frontElbow = -25;
        p.backArm = -70, p.backElbow = 30;
        p.openHands = true;
        p.face = 2;
        break;
    case PoseId::Crouch:
        p.hipY = -36;
        p.lean = 22;
        p.frontLeg = 62, p.frontKnee = 80;
        p.backLeg = -30, p.backKnee = 60, p.backFoot = -20;
        p.frontArm = 50, p.frontElbow = 100;
        p.backArm = -20, p.backElbow = 80;
        p.face = 1;
        break;
    case PoseId::JumpKick:
        p.hipY = -70;
        p.lean = -18;
        p.frontLeg = 96, p.frontKnee = 0, p.frontFoot = 30;
        p.backLeg = 10, p.backKnee = 110;
        p.frontArm = 30, p.frontElbow = 100;
        p.backArm = -40, p.backElbow = 60;
        p.face = 1;
        break;
    case PoseId::Victory:
        p.hipY = -48;
        p.lean = 0;
        p.head = -8;
        p.frontArm = 170, p.frontElbow = 8;
        p.backArm = 15, p.backElbow = 110;
        p.frontLeg = 14, p.frontKnee = 6;
        p.backLeg = -14, p.backKnee = 4;
        break;
    case PoseId::Taunt:
        // Also the pose for the portraits on the results screen, which are cut out around the
        // head, so a change to lean or head shows there too.
        p.hipY = -49;
        p.lean = -4;
        p.head = -6;
        p.frontArm = 25, p.frontElbow = 125;
        p.backArm = 38, p.backElbow = 118;
        p.frontLeg = 12, p.frontKnee = 4;
        p.backLeg = -12, p.backKnee = 4;
        break;
    case PoseId::Step:
        // The arms are not set, so the guard stays up while the feet move.
        p.hipX = 3;
        p.lean = 12;
        p.frontLeg = 36, p.frontKnee = 34;
        p.backLeg = -14, p.backKnee = 26, p.backFoot = -25;
        break;
    case PoseId::Sweep:
        p.hipY = -30;
        p.lean = 30;
        p.frontLeg = 40, p.frontKnee = 100;
        p.backLeg = -70, p.backKnee = 0, p.backFoot = 20;
        p.frontArm = 40, p.frontElbow = 80;
        p.backArm = 80, p.backElbow = 20;
        p.face = 1;
        break;
    case PoseId::PunchHalf:
        // Lies between PunchWind and Punch: lean 0, 9, 16; hipX -2, 2, 6; front elbow 150, 55, 2.
        // Retune it when either neighbour changes, or the arm will jump.
        p.lean = 9;
        p.hipX = 2;
        p.frontArm = 70, p.frontElbow = 55;
        p.backArm = 25, p.backElbow = 125;
        p.frontLeg = 30, p.frontKnee = 26;
        p.face = 1;
        break;
    // Count is the number of poses, not a pose; asking for it returns the plain guard.
    case PoseId::Count:
        break;
    }
    return p;
}

} // namespace gen

// rig.h — the fighters' skeleton: a pose of joint angles, a style of proportions, colours and
// costume details, and the routine that draws a posed fighter as a shaded, outlined sprite.
#pragma once

#include "canvas.h"

namespace gen {

// Angles in degrees. Limbs: 0 points straight down, positive swings forward (toward the
// facing side). Elbows bend forward, knees backward, by the given amount.
struct Pose {
    double hipX = 0, hipY = -50; // hip joint relative to the point on the ground
    double lean = 0;             // torso: 0 upright, positive leaning forward
    double head = 0;             // head tilt, positive nodding forward
    double frontArm = 20, frontElbow = 90;
    double backArm = 30, backElbow = 100;
    double frontLeg = 20, frontKnee = 20;
    double backLeg = -20, backKnee = 15;
    double frontFoot = 0, backFoot = 0; // foot pitch; positive toes up
    bool openHands = false;
    int face = 0; // 0 calm, 1 fierce, 2 hurt (eyes shut)
};

enum class Headwear { Headband, Wrap, Bald, Hood };

struct Style {
    double headR = 6.8, neck = 3, torso = 30, chestR = 10.5, waistR = 7.8;
    double upperArm = 17, foreArm = 16, armR = 4.3, foreR = 3.6, handR = 4.0;
    double thigh = 24, shin = 24, thighR = 6.0, shinR = 4.5, footLen = 9;
    Material skin{Skin, 2, 14};
    Material top{Blue, 2, 14};    // torso cloth
    Material sleeve{Blue, 2, 14}; // upper arms
    bool bareForearms = true;
    bool bareUpperArms = false;
    Material pants{Blue, 1, 12};
    Material accent{Red, 2, 13}; // belt, headband, wraps
    Material hair{Steel, 0, 7};
    Material feet{Skin, 2, 12};
    Material hands{Skin, 2, 14};
    Headwear headwear = Headwear::Headband;
    bool vNeck = true; // skin showing at the collar
    bool robe = false; // cloth skirt to the knees
    bool mask = false; // cloth over the lower face
    bool beard = false;
    bool scarf = false; // a long scarf trailing from the neck
    bool shoulderPads = false;
    Material pad{Steel, 2, 13};
};

// A drawn fighter: the sprite and where its ground point lies in it.
struct Figure {
    Canvas sprite;
    int anchorX = 0, anchorY = 0;
    // joints relative to the ground point, for placing sparks where blows land
    int handX = 0, handY = 0, footX = 0, footY = 0, headX = 0, headY = 0, chestX = 0, chestY = 0;
};

// facing: +1 looks right, -1 looks left. The light stays in the upper left either way.
Figure drawFighter(const Style& style, const Pose& pose, int facing);

} // namespace gen

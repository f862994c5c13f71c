// fighters.h — the four fighters' looks and the poses every fighter can strike.
//
// RENN (the hero, blue gi, red headband) fights DARO the dune nomad (orange robe, head wrap),
// ROKKA the canyon quarryman (broad, bald, olive vest, iron shoulder guards) and BRIGA the
// bridge warden (slim, masked, violet with a long scarf).
#pragma once

#include "rig.h"

namespace gen {

enum class Fighter { Renn, Daro, Rokka, Briga };

Style fighterStyle(Fighter f);

enum class PoseId {
    Guard,
    GuardBreath,
    Block,
    PunchWind,
    Punch,
    KickChamber,
    Kick,
    Hook,
    Reel,
    ReelBack,
    Kneel,
    Down,
    Crouch,
    JumpKick,
    Victory,
    Taunt,
    Step,
    Sweep,
    PunchHalf,
    Count
};

Pose fighterPose(PoseId id);

} // namespace gen

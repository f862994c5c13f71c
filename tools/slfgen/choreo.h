// choreo.h — animation by beats: each beat holds both fighters in a pose at a place for some
// frames, with a spark where a blow lands and a sound on its first frame. A list of beats
// becomes the frames of one sequence.
#pragma once

#include <map>
#include <vector>

#include "builder.h"
#include "fighters.h"

namespace gen {

// Ready: the gold star on the hero's fists as his guard comes down, shown on every frame of its
// beat, large on the first; ReadyGlow: the same star's steady glow on every frame, for the
// beats that follow a Ready one.
enum class SparkKind { None, Hit, SmallHit, Block, Glint, Ready, ReadyGlow };
enum class SparkAt { HeroHand, HeroFoot, HeroHead, HeroChest, OppHand, OppFoot, OppHead, OppChest };

struct Beat {
    PoseId hero;
    int hx;
    PoseId opp;
    int ox;
    int frames = 1;
    int sound = 0;
    SparkKind spark = SparkKind::None;
    SparkAt at = SparkAt::OppHead;
    int heroDy = 0, oppDy = 0;
};

// A fighter's pictures, drawn on first use, and the joints of each pose.
struct Troupe {
    Style style;
    int facing = 1;
    std::map<int, Sprite> sprites;
    std::map<int, Figure> figures; // joints only; the picture is stored in the scene
};

struct Stage {
    Builder* b = nullptr;
    Troupe hero, opp;
    Sprite shadow, shadowSmall;
    Sprite hit, smallHit, block, glint, ready, readyGlow;
    int groundY = 124;
};

void initStage(Stage& st, Builder& b, Fighter opponent, uint8_t shadowColour);
const Sprite& poseSprite(Stage& st, Troupe& t, PoseId id);
// Appends the frames of the beats as one sequence; extra placements go into every frame from
// frame `extraFrom` on.
int playBeats(Stage& st, const std::vector<Beat>& beats,
              const std::vector<WriterPlacement>& extra = {}, int extraFrom = 1 << 30);
// The frames of the beats, without making a sequence; returns the first frame's index and
// adds the count to *count.
int beatFrames(Stage& st, const std::vector<Beat>& beats, int* count,
               const std::vector<WriterPlacement>& extra = {}, int extraFrom = 1 << 30);

} // namespace gen

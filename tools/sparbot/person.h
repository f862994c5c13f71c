// person.h — a model of a person at the keyboard who has learned the fight: he watches the
// pictures, and after a reaction time drawn from his band he answers what he saw. He taps Space
// alone when the opponent winds up (the guard then plays out by itself), holds one Shift to
// strike as his guard comes down and lets go of everything when the close exchange starts.
#pragma once

#include <cstdint>
#include <vector>

namespace spar {

// Reaction times, drawn evenly between the two bounds.
struct ReactionBand {
    int loMs, hiMs;
};

// A small seeded generator, so that every table is the same on every machine.
struct Dice {
    uint64_t state;
    uint64_t next();
    int between(int lo, int hi); // lo to hi inclusive
};

// What a player can tell from one picture of the fight.
enum class Sight { Nothing, WindUp, GuardDrops, CloseIn };

// The picture shown: a sequence and its frame, as the trace gives them.
struct Picture {
    int sequence, frame;
};

// Knowledge of the pictures of one fight file: how long the guard is and from which of its
// frames the hero lowers it.
struct Pictures {
    int guardFrames;
    int guardDrop; // final frames of the guard that show it coming down; 0: the idle after it
};

Sight see(const Picture& now, const Picture& before, const Pictures& pictures);

// The keys a person holds, as bits: Space, Left Shift, Right Shift.
enum : uint8_t { HoldSpace = 1, HoldLeft = 2, HoldRight = 4 };

struct KeyChange {
    uint64_t micros;
    uint8_t keys; // the whole set held from then on
};

// A tap of Space, down to up: long enough for the game to see it at one frame at least.
constexpr int TapMs = 100;

struct Person {
    ReactionBand band;
    Dice dice;
    uint8_t planned = 0;    // what he will hold once his last answer is carried out
    uint64_t busyUntil = 0; // he answers one thing after another
    std::vector<KeyChange> answers;

    // He sees a picture at this moment; an answer, if any, goes into `answers`.
    void look(Sight sight, uint64_t micros);
};

} // namespace spar

// person.cpp — what the person sees in a picture and how he answers it.
#include "person.h"

namespace spar {

uint64_t Dice::next() {
    // splitmix64: small, and the same numbers everywhere
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Dice::between(int lo, int hi) {
    return lo + int(next() % uint64_t(hi - lo + 1));
}

Sight see(const Picture& now, const Picture& before, const Pictures& pictures) {
    // 4 and 5: the opponent's punch and kick open with his wind-up
    if ((now.sequence == 4 || now.sequence == 5) && now.frame == 0)
        return Sight::WindUp;
    // 12: the guard; the blow is stopped on the raised arms, then the arms come down
    if (pictures.guardDrop > 0 && now.sequence == 12 &&
        now.frame == pictures.guardFrames - pictures.guardDrop)
        return Sight::GuardDrops;
    if (pictures.guardDrop == 0 && now.sequence == 9 && now.frame == 0 && before.sequence == 12)
        return Sight::GuardDrops;
    // 2 and 3: the close exchange after a strike or a swing
    if ((now.sequence == 2 || now.sequence == 3) && now.frame == 0)
        return Sight::CloseIn;
    return Sight::Nothing;
}

void Person::look(Sight sight, uint64_t micros) {
    uint8_t want;
    switch (sight) {
    case Sight::WindUp:
        want = HoldSpace;
        break;
    case Sight::CloseIn:
        want = 0;
        break;
    case Sight::GuardDrops:
        want = (dice.next() & 1) ? HoldLeft : HoldRight;
        break;
    default:
        return;
    }
    uint64_t at = micros + uint64_t(dice.between(band.loMs, band.hiMs)) * 1000;
    if (at < busyUntil)
        at = busyUntil;
    busyUntil = at;
    if (want == HoldSpace) {
        // A tap: the guard runs to its end without the key, and a Space still held then would
        // only bring the next attack.
        answers.push_back({at, HoldSpace});
        at += TapMs * 1000;
        busyUntil = at;
        planned = HoldSpace;
        want = 0;
    }
    if (want == planned)
        return;
    planned = want;
    answers.push_back({at, want});
}

} // namespace spar

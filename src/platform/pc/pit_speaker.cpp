// pit_speaker.cpp — the mode 3 counter of timer channel 2 and the speaker bits, as edges in whole
// timer clocks. Only mode 3 counts; a channel put in another mode holds its output high.
#include "platform/pc/pit_speaker.h"

namespace pc {
namespace {

bool running(const PitSpeaker& p) {
    return p.mode == 3 && p.counting && (p.port61 & 1);
}

uint64_t halfLength(bool high, uint32_t count) {
    return high ? (count + 1) / 2 : count / 2;
}

// A count whose half-waves are too short to hear one by one (and a count of 1, which never
// leaves the high half for a whole clock) sounds as its mean level.
bool steady(const PitSpeaker& p, uint32_t count) {
    return count == 1 || count / 2 < p.fastBelowClocks;
}

float meanLevel(uint32_t count) {
    return float(2.0 * double((count + 1) / 2) / double(count) - 1.0);
}

float levelNow(const PitSpeaker& p) {
    if (!(p.port61 & 2))
        return 0.0f;
    if (!running(p))
        return 1.0f; // a stopped channel holds its output high
    if (steady(p, p.count))
        return meanLevel(p.count);
    return p.out ? 1.0f : -1.0f;
}

// Ends the running half-wave at halfEnd: the output turns over and a waiting count is taken up.
void endHalfWave(PitSpeaker& p) {
    uint64_t t = p.halfEnd;
    if (p.count == 1) {
        // Every clock ends a half-wave of a count of 1; the new count starts with its high half.
        p.out = true;
    } else {
        p.out = !p.out;
    }
    if (p.pending) {
        p.count = p.pendingCount;
        p.pending = false;
    }
    p.halfEnd = t + halfLength(p.out, p.count);
}

// Moves a steady count (nothing to hand out) on to the first boundary at or after until.
void skipSteady(PitSpeaker& p, uint64_t until) {
    if (p.count == 1) {
        p.halfEnd = until;
        p.out = true;
        return;
    }
    uint64_t periods = (until - p.halfEnd) / p.count;
    p.halfEnd += periods * p.count;
    while (p.halfEnd < until) {
        p.out = !p.out;
        p.halfEnd += halfLength(p.out, p.count);
    }
}

} // namespace

void pitReset(PitSpeaker& pit) {
    uint32_t fast = pit.fastBelowClocks;
    pit = PitSpeaker{};
    pit.fastBelowClocks = fast;
    pit.access = 3;
    pit.mode = 3;
    pit.count = 65536;
    pit.out = true;
    pit.port61 = 0x30;
    pit.level = 0.0f;
}

int pitEdgesUntil(PitSpeaker& pit, uint64_t clock, SpeakerEdge* edges, int capacity) {
    int n = 0;
    if (capacity <= 0)
        return 0;
    if (pit.changed && pit.changeClock < clock) {
        pit.changed = false;
        float level = levelNow(pit);
        if (level != pit.level) {
            edges[n++] = SpeakerEdge{pit.changeClock, level};
            pit.level = level;
        }
    }
    while (running(pit) && pit.halfEnd < clock) {
        if (!pit.pending && steady(pit, pit.count)) {
            skipSteady(pit, clock);
            break;
        }
        if (n == capacity)
            return n;
        uint64_t t = pit.halfEnd;
        endHalfWave(pit);
        float level = levelNow(pit);
        if (level != pit.level) {
            edges[n++] = SpeakerEdge{t, level};
            pit.level = level;
        }
    }
    if (n == capacity)
        return n;
    if (clock > pit.doneUntil)
        pit.doneUntil = clock;
    return n;
}

void pitWrite(PitSpeaker& pit, uint64_t clock, uint16_t port, uint8_t value) {
    if (clock < pit.doneUntil)
        clock = pit.doneUntil;
    switch (port) {
    case 0x43: {
        if ((value >> 6) != 2)
            return; // another channel (0 keeps the system tick) or a read-back command
        uint8_t access = (value >> 4) & 3;
        if (access == 0)
            return; // a counter latch does not disturb the count
        uint8_t mode = (value >> 1) & 7;
        pit.mode = mode >= 6 ? uint8_t(mode - 4) : mode;
        pit.access = access;
        pit.highByteNext = false;
        pit.counting = false;
        pit.pending = false;
        pit.out = true;
        break;
    }
    case 0x42: {
        uint32_t raw;
        if (pit.access == 1) {
            raw = value;
        } else if (pit.access == 2) {
            raw = uint32_t(value) << 8;
        } else if (!pit.highByteNext) {
            pit.lowByte = value;
            pit.highByteNext = true;
            return;
        } else {
            raw = pit.lowByte | uint32_t(value) << 8;
            pit.highByteNext = false;
        }
        uint32_t count = raw == 0 ? 65536 : raw;
        if (!pit.counting) {
            pit.counting = true;
            pit.count = count;
            pit.out = true;
            pit.halfEnd = clock + halfLength(true, count);
        } else {
            pit.pending = true;
            pit.pendingCount = count;
        }
        break;
    }
    case 0x61: {
        bool gateWasUp = pit.port61 & 1;
        pit.port61 = value;
        bool gateUp = value & 1;
        if (gateUp && !gateWasUp && pit.counting) {
            // A rising gate reloads the counter from the last count written.
            if (pit.pending) {
                pit.count = pit.pendingCount;
                pit.pending = false;
            }
            pit.out = true;
            pit.halfEnd = clock + halfLength(true, pit.count);
        } else if (!gateUp) {
            pit.out = true;
        }
        break;
    }
    default:
        return;
    }
    pit.changed = true;
    pit.changeClock = clock;
}

} // namespace pc

// pit_speaker.h — timer channel 2 of the 8254 and the speaker bits of port 61h, counted in whole
// timer clocks (1,193,182 a second).
//
// The channel follows the square-wave mode the game programs (mode 3): after a command the output
// is high and the counter waits for its count; a count of N then gives ceil(N/2) clocks high and
// floor(N/2) low (0 counts as 65,536); a count written while the channel runs is taken up when the
// running half-wave ends. Port 61h bit 0 is the channel's gate (low: output held high, counting
// stopped; rising: the count restarts, output high), bit 1 lets the output reach the speaker.
//
// What comes out is a list of edges of the speaker's level: +1 pushed (output high), -1 released
// (output low), 0 speaker off. Waves faster than fastBelowClocks per half come out as one step to
// their mean level, as a listener would hear them.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint64_t TimerHz = 1193182;

struct SpeakerEdge {
    uint64_t clock; // when the level changes
    float level;    // the level from then on
};

struct PitSpeaker {
    // The channel's programming.
    uint8_t mode;      // 0 to 5, from the last command
    uint8_t access;    // 1 low byte only, 2 high byte only, 3 low then high
    bool highByteNext; // the flip-flop of low/high access
    uint8_t lowByte;   // the low byte written, waiting for its high byte
    bool counting;     // a count has been loaded since the last command
    uint32_t count;    // the count the running half-waves use (1 to 65,536)
    bool pending;      // a new count waits for the end of the running half-wave
    uint32_t pendingCount;
    bool out;         // the channel's output
    uint64_t halfEnd; // when the running half-wave ends (valid while counting with the gate up)
    // Port 61h.
    uint8_t port61;
    // Edges.
    uint64_t doneUntil; // every edge before this clock has been handed out
    float level;        // the level at doneUntil
    bool changed;       // a write changed the level at changeClock; not yet handed out
    uint64_t changeClock;
    uint32_t fastBelowClocks; // half-waves shorter than this come out as their mean (0: never)
};

void pitReset(PitSpeaker& pit);
// Hands out the edges before clock, in time order, at most capacity of them. Returns how many;
// when that is capacity there may be more: call again.
int pitEdgesUntil(PitSpeaker& pit, uint64_t clock, SpeakerEdge* edges, int capacity);
// A write to port 42h, 43h or 61h at clock. Every edge before clock must have been handed out
// (clock >= doneUntil).
void pitWrite(PitSpeaker& pit, uint64_t clock, uint16_t port, uint8_t value);

} // namespace pc

// speaker_timebase.h — where a real sound device's samples sit on the game clock.
//
// Sample s of the device plays the game's time base + s / 48,000 s. The base is kept a fixed
// delay behind the game clock, so that every write has arrived before the samples it reaches are
// rendered. At each device callback the base moves a few microseconds toward where it should be:
// slow drift between the sound card's crystal and the game clock is absorbed by moving the edges,
// never by resampling. A base too far off (a stall, or a device far from its nominal rate) jumps.
//
// Many sound servers run the device with a period of 1,024 samples or more and SDL then calls back
// several times in a row to fill it: a burst. The base follows only the first callback of each
// burst, and the delay grows by the longest burst seen, so that the last callback of a burst
// still renders only writes that have arrived.
#pragma once

#include <cstdint>

namespace pc {

constexpr double TimeBaseDelayMicros = 12000.0; // behind the game clock, for bursts of 256 samples
constexpr int TimeBaseBurstSamples = 256;       // the burst the delay above is planned for
// Rendering this much nearer the game clock than planned would find writes still to come, and
// this much further behind is latency nobody wants: either way the base jumps back.
constexpr double TimeBaseAheadLimitMicros = 5000.0;
constexpr double TimeBaseBehindLimitMicros = 12000.0;
constexpr double TimeBaseSlewMicros = 4.0; // otherwise the most the base moves in one callback

struct SpeakerTimeBase {
    bool based;            // set at the first callback
    double baseMicros;     // game time of sample 0
    double targetMicros;   // where the last burst's first callback says the base belongs
    uint64_t jumps;        // times the base had to jump
    uint64_t lastMicros;   // the game clock at the last callback
    uint32_t burst;        // samples asked for in the burst so far
    uint32_t longestBurst; // the longest burst seen, in samples
    uint64_t growths;      // times a longer burst moved the base back
};

// At a callback: the game clock now, the index of the first sample about to be rendered, and how
// many samples this callback renders.
void timeBaseFollow(SpeakerTimeBase& base, uint64_t nowMicros, uint64_t sample,
                    uint32_t count = TimeBaseBurstSamples);
// How far behind the game clock the base is planned, for the longest burst seen.
double timeBaseDelay(const SpeakerTimeBase& base);
// The timer clock on the device's sample line of a moment on the game clock (0 before sample 0).
uint64_t timeBaseClock(const SpeakerTimeBase& base, uint64_t gameMicros);

} // namespace pc

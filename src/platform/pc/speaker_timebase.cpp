// speaker_timebase.cpp — a slow follower of the game clock for the sound device's sample line.
#include "platform/pc/speaker_timebase.h"

#include "platform/pc/pit_speaker.h"
#include "platform/pc/speaker_render.h"

namespace pc {

double timeBaseDelay(const SpeakerTimeBase& b) {
    uint32_t burst = b.longestBurst > TimeBaseBurstSamples ? b.longestBurst : TimeBaseBurstSamples;
    return TimeBaseDelayMicros + double(burst - TimeBaseBurstSamples) * 1e6 / double(SampleRate);
}

void timeBaseFollow(SpeakerTimeBase& b, uint64_t nowMicros, uint64_t sample, uint32_t count) {
    // A callback that comes much sooner than the samples it follows could have played belongs to
    // the burst of the one before it.
    double sooner = double(count) * 1e6 / double(SampleRate) / 4.0;
    bool inBurst = b.based && double(nowMicros - b.lastMicros) < sooner;
    b.lastMicros = nowMicros;
    b.burst = inBurst ? b.burst + count : count;
    if (b.burst > b.longestBurst) {
        // A longer burst than planned for: the base moves back by the difference at once, so
        // that its last samples do not reach writes still to come.
        double before = timeBaseDelay(b);
        b.longestBurst = b.burst;
        if (b.based) {
            b.baseMicros -= timeBaseDelay(b) - before;
            b.targetMicros -= timeBaseDelay(b) - before;
            ++b.growths;
        }
    }
    // The target is where the first callback of a burst puts the base; every callback, in a
    // burst or not, moves the base a little towards it.
    if (!inBurst) {
        b.targetMicros =
            double(nowMicros) - timeBaseDelay(b) - double(sample) * 1e6 / double(SampleRate);
    }
    double error = b.targetMicros - b.baseMicros;
    if (!b.based || error > TimeBaseBehindLimitMicros || error < -TimeBaseAheadLimitMicros) {
        if (b.based)
            ++b.jumps;
        b.baseMicros = b.targetMicros;
        b.based = true;
        return;
    }
    // Callbacks come early and late by milliseconds: follow their average, not each one.
    double step = error * 0.01;
    if (step > TimeBaseSlewMicros)
        step = TimeBaseSlewMicros;
    if (step < -TimeBaseSlewMicros)
        step = -TimeBaseSlewMicros;
    b.baseMicros += step;
}

uint64_t timeBaseClock(const SpeakerTimeBase& b, uint64_t gameMicros) {
    double since = double(gameMicros) - b.baseMicros;
    if (since <= 0.0)
        return 0;
    return uint64_t(since * double(TimerHz) / 1e6);
}

} // namespace pc

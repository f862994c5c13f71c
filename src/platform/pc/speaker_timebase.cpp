// speaker_timebase.cpp — a slow follower of the game clock for the sound device's sample line.
#include "platform/pc/speaker_timebase.h"

#include "platform/pc/pit_speaker.h"
#include "platform/pc/speaker_render.h"

namespace pc {

void timeBaseFollow(SpeakerTimeBase& b, uint64_t nowMicros, uint64_t sample) {
    double target =
        double(nowMicros) - TimeBaseDelayMicros - double(sample) * 1e6 / double(SampleRate);
    double error = target - b.baseMicros;
    if (!b.based || error > TimeBaseBehindLimitMicros || error < -TimeBaseAheadLimitMicros) {
        if (b.based)
            ++b.jumps;
        b.baseMicros = target;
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

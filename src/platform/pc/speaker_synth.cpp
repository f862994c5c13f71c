// speaker_synth.cpp — runs the queued writes and the channel's edges into the renderer, just far
// enough ahead of the samples taken.
#include "platform/pc/speaker_synth.h"

namespace pc {
namespace {

// Half-waves shorter than one sample (1,193,182 / 48,000 = 24.9 clocks) are heard as their mean.
constexpr uint32_t FastBelowClocks = 25;
constexpr uint64_t LateToleranceClocks = 25;

void advance(SpeakerSynth& s, uint64_t clock) {
    SpeakerEdge edges[256];
    int n;
    do {
        n = pitEdgesUntil(s.pit, clock, edges, 256);
        for (int i = 0; i < n; ++i)
            renderStep(s.renderer, edges[i].clock, edges[i].level);
    } while (n == 256);
}

// Applies the queued writes before horizon; the channel's edges then run up to horizon. The
// renderer has room for every edge before renderClockNeeded(RenderChunk).
void applyUntil(SpeakerSynth& s, uint64_t horizon) {
    while (s.queueCount > 0 && s.queue[s.queueHead].clock < horizon) {
        const SynthWrite& w = s.queue[s.queueHead];
        advance(s, w.clock);
        pitWrite(s.pit, w.clock, w.port, w.value);
        s.queueHead = (s.queueHead + 1) % SynthQueueSize;
        --s.queueCount;
    }
    advance(s, horizon);
}

template <typename Sample, typename Out>
void renderChunks(SpeakerSynth& s, Sample* out, int count, Out take) {
    while (count > 0) {
        int n = count < RenderChunk ? count : RenderChunk;
        applyUntil(s, renderClockNeeded(s.renderer, n));
        take(s.renderer, out, n);
        out += n;
        count -= n;
    }
}

} // namespace

void synthReset(SpeakerSynth& s) {
    s.pit.fastBelowClocks = FastBelowClocks;
    pitReset(s.pit);
    renderReset(s.renderer);
    s.queueHead = s.queueCount = 0;
    s.lastClock = 0;
    s.lateWrites = s.lostWrites = 0;
}

void synthWrite(SpeakerSynth& s, uint64_t clock, uint16_t port, uint8_t value) {
    if (clock < s.pit.doneUntil) {
        // A write that has to move by less than a sample is not heard as late (a real-time
        // device's time line moves by a few microseconds now and then).
        if (s.pit.doneUntil - clock > LateToleranceClocks)
            ++s.lateWrites;
        clock = s.pit.doneUntil;
    }
    if (clock < s.lastClock)
        clock = s.lastClock; // keeps the queue in time order
    if (s.queueCount == SynthQueueSize) {
        // Full: what fits in the renderer now goes in early.
        uint64_t room = renderClockNeeded(s.renderer, RenderChunk);
        if (clock < room)
            room = clock;
        applyUntil(s, room);
        if (s.queueCount == SynthQueueSize) {
            ++s.lostWrites;
            return;
        }
    }
    s.queue[(s.queueHead + s.queueCount) % SynthQueueSize] = SynthWrite{clock, port, value};
    ++s.queueCount;
    s.lastClock = clock;
}

void synthRender(SpeakerSynth& s, int16_t* out, int count) {
    renderChunks(s, out, count, renderOut);
}

void synthRenderFloat(SpeakerSynth& s, float* out, int count) {
    renderChunks(s, out, count, renderOutFloat);
}

uint64_t synthSamplesBefore(const SpeakerSynth& s, uint64_t clock) {
    uint64_t last =
        clock * SampleRate / TimerHz; // the last sample position a step before clock reaches
    uint64_t first = s.renderer.nextSample + (KernelHalf - 1);
    return last > first ? last - first : 0;
}

int synthQueued(const SpeakerSynth& s) {
    return s.queueCount;
}
uint64_t synthNextSample(const SpeakerSynth& s) {
    return s.renderer.nextSample;
}

} // namespace pc

// speaker_synth.cpp — runs the channel's edges into the renderer, just far enough ahead of the
// samples taken.
#include "platform/pc/speaker_synth.h"

namespace pc {
namespace {

// Half-waves shorter than one sample (1,193,182 / 48,000 = 24.9 clocks) are heard as their mean.
constexpr uint32_t FastBelowClocks = 25;

void advance(SpeakerSynth& s, uint64_t clock) {
    SpeakerEdge edges[256];
    int n;
    do {
        n = pitEdgesUntil(s.pit, clock, edges, 256);
        for (int i = 0; i < n; ++i)
            renderStep(s.renderer, edges[i].clock, edges[i].level);
    } while (n == 256);
}

template <typename Sample, typename Out>
void renderChunks(SpeakerSynth& s, Sample* out, int count, Out take) {
    while (count > 0) {
        int n = count < RenderChunk ? count : RenderChunk;
        advance(s, renderClockNeeded(s.renderer, n));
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
    s.lateWrites = 0;
}

void synthWrite(SpeakerSynth& s, uint64_t clock, uint16_t port, uint8_t value) {
    if (clock < s.pit.doneUntil) {
        clock = s.pit.doneUntil;
        ++s.lateWrites;
    }
    advance(s, clock);
    pitWrite(s.pit, clock, port, value);
}

void synthRender(SpeakerSynth& s, int16_t* out, int count) {
    renderChunks(s, out, count, renderOut);
}

void synthRenderFloat(SpeakerSynth& s, float* out, int count) {
    renderChunks(s, out, count, renderOutFloat);
}

uint64_t synthNextSample(const SpeakerSynth& s) {
    return s.renderer.nextSample;
}
uint64_t synthOpenClock(const SpeakerSynth& s) {
    return s.pit.doneUntil;
}

} // namespace pc

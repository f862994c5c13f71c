// speaker_render.cpp — band-limited steps into a pending buffer, then a leaky integrator that is
// the running sum of the steps and the DC-blocking high-pass in one.
//
// The kernel is a step band-limited by a Kaiser-windowed sinc of 64 taps that stops everything
// above 24 kHz by about 80 dB (its pass band reaches about 20 kHz), tabulated at 257 phases between
// two samples; a step takes the two nearest phases and blends them, so its time is exact to far
// below a sample.
#include "platform/pc/speaker_render.h"

#include <cmath>
#include <cstring>

#include "platform/pc/pit_speaker.h"
#include "platform/pc/speaker_kernel.h"

namespace pc {
namespace {

constexpr int Taps = 2 * KernelHalf;
constexpr int Phases = KernelPhases;
constexpr int PendingSize = RenderChunk + Taps + 2;
constexpr double HighPassHz = 5.0;

struct Kernel {
    float base[Phases + 1][Taps]; // the impulse for a step at phase p (p / Phases of a sample)
    float slope[Phases][Taps];    // base[p + 1] - base[p], for the blend between phases
};

// The table is worked out when the game is built (speaker_kernel.h): computing it takes about a
// tenth of a second, which would otherwise come before the first picture.
const float builtTable[KernelPhases + 1][Taps] = {
#include "speaker_kernel_table.inc"
};

Kernel makeKernel() {
    Kernel k{};
    std::memcpy(k.base, builtTable, sizeof k.base);
    for (int p = 0; p < Phases; ++p) {
        for (int j = 0; j < Taps; ++j)
            k.slope[p][j] = k.base[p + 1][j] - k.base[p][j];
    }
    return k;
}

const Kernel& kernel() {
    static const Kernel* k = new Kernel(makeKernel());
    return *k;
}

// The kernel and the pending samples never overlap, which lets the loop run four or eight taps
// at a time.
void addStep(float* __restrict dst, const float* __restrict base, const float* __restrict slope,
             float height, float blend) {
    for (int j = 0; j < Taps; ++j)
        dst[j] += height * (base[j] + blend * slope[j]);
}

const float HighPassPole = float(std::exp(-2.0 * 3.14159265358979323846 * HighPassHz / SampleRate));

// Runs the integrator over count pending samples; emit(i, value) takes each one.
template <typename Emit> void integrate(SpeakerRenderer& r, int count, Emit emit) {
    if (count > RenderChunk)
        count = RenderChunk;
    if (count <= 0)
        return;
    float hp = r.highPass;
    for (int i = 0; i < count; ++i) {
        hp = hp * HighPassPole + r.pending[i];
        emit(i, hp * SpeakerGain);
    }
    if (std::fabs(hp) < 1e-20f)
        hp = 0.0f; // silence decays into denormals otherwise
    r.highPass = hp;
    std::memmove(r.pending, r.pending + count, sizeof(float) * size_t(PendingSize - count));
    std::memset(r.pending + (PendingSize - count), 0, sizeof(float) * size_t(count));
    r.nextSample += uint64_t(count);
}

} // namespace

const float (*builtKernel())[Taps] {
    return builtTable;
}

void renderReset(SpeakerRenderer& r) {
    kernel();
    std::memset(&r, 0, sizeof r);
}

void renderStep(SpeakerRenderer& r, uint64_t clock, float level) {
    float height = level - r.level;
    r.level = level;
    if (height == 0.0f)
        return;
    uint64_t scaled = clock * SampleRate;
    uint64_t sample = scaled / TimerHz;
    double frac = double(scaled % TimerHz) / double(TimerHz);
    int64_t first = int64_t(sample) - (KernelHalf - 1) - int64_t(r.nextSample);
    if (first < 0) {
        first = 0; // late: the earliest step the open samples can still take whole
        frac = 0.0;
    }
    if (first > PendingSize - Taps)
        first = PendingSize - Taps;
    double phase = frac * Phases;
    int p = int(phase);
    if (p >= Phases)
        p = Phases - 1;
    float blend = float(phase - p);
    const Kernel& k = kernel();
    addStep(r.pending + first, k.base[p], k.slope[p], height, blend);
}

uint64_t renderClockNeeded(const SpeakerRenderer& r, int count) {
    return firstClockAtOrAfterSample(r.nextSample + uint64_t(count) + (KernelHalf - 1));
}

void renderOut(SpeakerRenderer& r, int16_t* out, int count) {
    integrate(r, count, [out](int i, float v) {
        float s = v * 32767.0f;
        s = s > 32767.0f ? 32767.0f : s < -32768.0f ? -32768.0f : s;
        out[i] = int16_t(std::lrint(s));
    });
}

void renderOutFloat(SpeakerRenderer& r, float* out, int count) {
    integrate(r, count, [out](int i, float v) { out[i] = v; });
}

uint64_t clockOfMicros(uint64_t micros) {
    return micros * TimerHz / 1000000;
}

uint64_t firstClockAtOrAfterSample(uint64_t sample) {
    return (sample * TimerHz + SampleRate - 1) / SampleRate;
}

} // namespace pc

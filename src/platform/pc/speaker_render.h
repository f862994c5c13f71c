// speaker_render.h — turns the speaker's edges into 48 kHz audio.
//
// Every edge becomes a band-limited step (a windowed sinc, its phase interpolated between 256
// tabulated positions), so square waves keep their exact pitch and do not alias. A DC-blocking
// high-pass follows, and the level is scaled so that a square wave peaks at about a third of full
// scale. A step at a given clock reaches the samples up to KernelHalf before it, so a caller adds
// every step before renderClockNeeded(count) before it takes count samples.
#pragma once

#include <cstdint>

#include "platform/pc/speaker_kernel.h"

namespace pc {

constexpr int SampleRate = 48000;
constexpr int RenderChunk = 2048;    // the most samples one renderOut call takes
constexpr float SpeakerGain = 0.28f; // square wave amplitude, as a share of full scale

struct SpeakerRenderer {
    uint64_t nextSample;                             // the index of the next sample renderOut gives
    float level;                                     // the level after the steps added so far
    float highPass;                                  // the high-pass filter's state
    float pending[RenderChunk + 2 * KernelHalf + 2]; // steps spread over samples nextSample on
};

void renderReset(SpeakerRenderer& r);
// A change of the speaker's level at a timer clock. A step earlier than the samples still open
// lands on the earliest one that is (it is late).
void renderStep(SpeakerRenderer& r, uint64_t clock, float level);
// The first clock whose steps do not reach the next count samples.
uint64_t renderClockNeeded(const SpeakerRenderer& r, int count);
// Gives the next count samples (at most RenderChunk), as 16-bit signed values.
void renderOut(SpeakerRenderer& r, int16_t* out, int count);
// The same as floating point values in -1 to 1 (used by tools that measure the sound).
void renderOutFloat(SpeakerRenderer& r, float* out, int count);

// The band-limited step table the renderer was built with (speaker_kernel.h works it out).
const float (*builtKernel())[2 * KernelHalf];

// Timer clocks and samples.
uint64_t clockOfMicros(uint64_t micros);
uint64_t firstClockAtOrAfterSample(uint64_t sample);

} // namespace pc

// speaker_measure.h — what a listener would measure on the speaker's sound: the pitch of a held
// tone, how much of its energy lies off the tone's harmonics (aliasing), its mean and its zero
// crossings. Used by the tests.
#pragma once

#include <cstdint>

namespace pc {

// The frequency of the strongest component between minHz and maxHz, from a Hann-windowed FFT of
// the first power-of-two samples (at most 1 << 20), its peak refined on the windowed spectrum.
double measurePitch(const float* samples, int count, int sampleRate, double minHz, double maxHz);
// The energy away from every harmonic of f0 (and from DC), against the whole, in decibels, from
// a Blackman-Harris-windowed FFT.
double offHarmonicDb(const float* samples, int count, int sampleRate, double f0);
// Rising zero crossings.
int risingZeroCrossings(const float* samples, int count);

} // namespace pc

// speaker_kernel.h — the band-limited step the speaker is rendered with: a Kaiser-windowed sinc
// of 64 taps that stops everything above 24 kHz by about 80 dB (its pass band reaches about
// 20 kHz), integrated into steps and tabulated at 257 phases between two samples.
//
// Working it out takes about a tenth of a second, so the build does it once (the
// speaker_kernel_gen program writes the table the renderer is compiled with); the tests hold
// that table against this function.
#pragma once

namespace pc {

constexpr int KernelHalf = 32; // taps on each side of a step
constexpr int KernelPhases = 256;

// Fills base[p][j]: the rise of a step at phase p / KernelPhases of a sample over tap j.
void fillKernel(float (*base)[2 * KernelHalf]);

} // namespace pc

// volume.cpp — the volume as a gain in 1/65536ths, taken by the audio thread without a lock.
#include "platform/port/volume.h"

#include <atomic>

namespace {

constexpr int32_t Unity = 65536;

std::atomic<int32_t> gain{Unity};

// A perceived halving is about a tenth of the power: the percent is squared, so the first
// half of the slider does most of the quieting, as a listener expects.
int32_t gainOf(int percent) {
    if (percent >= 100)
        return Unity;
    if (percent <= 0)
        return 0;
    return int32_t(int64_t(percent) * percent * Unity / 10000);
}

} // namespace

namespace port {

void setVolume(int percent, bool mute) {
    gain.store(mute ? 0 : gainOf(percent), std::memory_order_relaxed);
}

void scaleSamples(int16_t* samples, int count) {
    int32_t g = gain.load(std::memory_order_relaxed);
    if (g == Unity)
        return;
    for (int i = 0; i < count; ++i)
        samples[i] = int16_t((int32_t(samples[i]) * g) / Unity); // |result| <= |sample|
}

void scaleSamples(float* samples, int count) {
    int32_t g = gain.load(std::memory_order_relaxed);
    if (g == Unity)
        return;
    float f = float(g) / float(Unity);
    for (int i = 0; i < count; ++i)
        samples[i] *= f;
}

} // namespace port

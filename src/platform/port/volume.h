// volume.h — the sound's volume and mute, applied to the speaker's samples after the speaker
// model, at the one place each backend hands its samples to the device: at 100 % the samples
// are left exactly as the model made them. The audio device's thread calls the scaling while the
// port's thread may change the volume, so the gain is kept where both can reach it safely.
#pragma once

#include <cstdint>

namespace port {

// The volume now: percent 0 to 100 (more is taken as 100), and mute.
void setVolume(int percent, bool mute);
// Scales count samples in place.
void scaleSamples(int16_t* samples, int count);
void scaleSamples(float* samples, int count);

} // namespace port

// speaker_synth.h — the whole emulated speaker from port writes to samples: timer channel 2 and
// port 61h (pit_speaker.h) feeding the band-limited renderer (speaker_render.h).
//
// Writes come in time order, timestamped in timer clocks; samples are taken in order. A write
// timed before what the samples already given could still take is moved to the earliest clock
// that is still open and counted as late, so nothing written is ever lost.
#pragma once

#include <cstdint>

#include "platform/pc/pit_speaker.h"
#include "platform/pc/speaker_render.h"

namespace pc {

struct SpeakerSynth {
    PitSpeaker pit;
    SpeakerRenderer renderer;
    uint64_t lateWrites;
};

void synthReset(SpeakerSynth& s);
// A write to port 42h, 43h or 61h at the given timer clock.
void synthWrite(SpeakerSynth& s, uint64_t clock, uint16_t port, uint8_t value);
// The next count samples (any count; taken in chunks).
void synthRender(SpeakerSynth& s, int16_t* out, int count);
void synthRenderFloat(SpeakerSynth& s, float* out, int count);
// Index of the next sample synthRender gives.
uint64_t synthNextSample(const SpeakerSynth& s);
// Writes before this clock are late.
uint64_t synthOpenClock(const SpeakerSynth& s);

} // namespace pc

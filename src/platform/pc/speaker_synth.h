// speaker_synth.h — the whole emulated speaker from port writes to samples: timer channel 2 and
// port 61h (pit_speaker.h) feeding the band-limited renderer (speaker_render.h).
//
// Writes come in time order, timestamped in timer clocks, and wait in a fixed queue until the
// samples they reach are taken. A write timed before what the samples already given could still
// take is moved to the earliest clock that is still open and counted as late. Only a queue
// overflowing within a few thousand samples (far beyond any game's write rate) loses writes.
#pragma once

#include <cstdint>

#include "platform/pc/pit_speaker.h"
#include "platform/pc/speaker_render.h"

namespace pc {

constexpr int SynthQueueSize = 8192;

struct SynthWrite {
    uint64_t clock;
    uint16_t port;
    uint8_t value;
};

struct SpeakerSynth {
    PitSpeaker pit;
    SpeakerRenderer renderer;
    SynthWrite queue[SynthQueueSize];
    int queueHead, queueCount;
    uint64_t lastClock;  // the clock of the last write queued
    uint64_t lateWrites; // moved to the earliest open clock by more than a sample
    uint64_t lostWrites; // found the queue full
};

void synthReset(SpeakerSynth& s);
// A write to port 42h, 43h or 61h at the given timer clock.
void synthWrite(SpeakerSynth& s, uint64_t clock, uint16_t port, uint8_t value);
// The next count samples (any count; taken in chunks).
void synthRender(SpeakerSynth& s, int16_t* out, int count);
void synthRenderFloat(SpeakerSynth& s, float* out, int count);
// How many samples can be taken now without reaching clock (the time of the next write).
uint64_t synthSamplesBefore(const SpeakerSynth& s, uint64_t clock);
// Writes waiting in the queue.
int synthQueued(const SpeakerSynth& s);
// Index of the next sample synthRender gives.
uint64_t synthNextSample(const SpeakerSynth& s);

} // namespace pc

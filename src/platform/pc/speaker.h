// speaker.h — the emulated timer channel 2 and PC speaker behind ports 42h, 43h and 61h.
//
// The game's writes arrive here with their time on the platform clock. Port 61h reads back at
// once; every write is handed to the backend's listener (the headless capture, or the SDL audio
// queue), which runs it through the speaker model (speaker_synth.h) on its own time line.
#pragma once

#include <cstdint>

namespace pc {

// A write to port 42h, 43h or 61h at the given time on the platform clock.
void speakerWrite(uint64_t micros, uint16_t port, uint8_t value);
// The value port 61h reads back.
uint8_t speakerPort61();
// Power-on state of port 61h: gate and data off. The speaker model behind the listener starts
// afresh whenever a backend opens its sound.
void speakerReset();

// Takes every speaker write, on the thread that writes. nullptr: nobody listens.
using SpeakerListener = void (*)(uint64_t micros, uint16_t port, uint8_t value);
void speakerListen(SpeakerListener listener);
SpeakerListener speakerListener();

// How a backend that plays in real time keeps up, for the tools to report. The audio thread
// adds to these; any thread may read them.
struct SpeakerStats {
    uint64_t samplesPlayed; // samples given to the sound device
    uint64_t lateWrites;    // arrived after their samples had gone; played at once instead
    uint64_t lostWrites;    // found the queue to the audio thread full
};
SpeakerStats speakerStats();
void speakerAddStats(const SpeakerStats& more);

} // namespace pc

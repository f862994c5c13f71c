// web_audio.cpp — the emulated speaker played through Web Audio.
//
// The game timestamps every speaker write on the virtual clock and drops it into a ring; the
// page (web_library.js) asks for a block of samples whenever its AudioWorklet's queue runs low
// (or its ScriptProcessorNode calls, where worklets are missing), and they are rendered on their
// own sample line, 12 ms behind the clock, following slow drift without resampling, exactly as
// the window's sound device does (speaker_timebase.h). The rendering runs on the page's one
// thread, while the game sleeps in the browser, so the ring needs no atomics; the worklet only
// plays the blocks it is posted.
#include <emscripten.h>

#include "platform/pc/machine.h"
#include "platform/pc/pacer.h"
#include "platform/pc/speaker.h"
#include "platform/pc/speaker_synth.h"
#include "platform/pc/speaker_timebase.h"
#include "platform/port/volume.h"
#include "platform/web/web_backend.h"

namespace {

constexpr uint32_t RingSize = 1u << 16; // writes in flight; effects make about 100,000 a second
constexpr int SubBlock = 256;           // samples rendered between taking writes
constexpr int MostSamples = 16384;      // the largest block a Web Audio node asks for

struct RingWrite {
    uint64_t micros;
    uint16_t port;
    uint8_t value;
};

struct Audio {
    bool open = false;
    RingWrite ring[RingSize];
    uint32_t head = 0; // the next write the callback takes
    uint32_t tail = 0; // the next free place
    pc::SpeakerSynth synth;
    pc::SpeakerTimeBase base{};
    uint64_t lateSeen = 0;
    double latencyMicros = 0; // from a write on the clock to its sound leaving the page
    double behindMicros = 0;  // of it, how far the sample line is behind the clock
    double firstMicros = 0;   // the moment on the clock of the last block's first sample
    float out[MostSamples];
};

Audio* audio = new Audio; // lives for the page

void onWrite(uint64_t micros, uint16_t port, uint8_t value) {
    if (audio->tail - audio->head == RingSize) {
        pc::speakerAddStats({0, 0, 1});
        return;
    }
    audio->ring[audio->tail % RingSize] = RingWrite{micros, port, value};
    ++audio->tail;
}

// Hands the synth every write that falls before horizon (a timer clock on the sample line).
void takeWritesBefore(uint64_t horizon) {
    while (audio->head != audio->tail) {
        const RingWrite& w = audio->ring[audio->head % RingSize];
        uint64_t clock = pc::timeBaseClock(audio->base, w.micros);
        if (clock >= horizon)
            break;
        pc::synthWrite(audio->synth, clock, w.port, w.value);
        ++audio->head;
    }
}

} // namespace

namespace web {

void audioOpen() {
    if (audio->open)
        return;
    audio->open = true;
    pc::synthReset(audio->synth);
    audio->base = pc::SpeakerTimeBase{};
    audio->head = audio->tail = 0;
    audio->lateSeen = 0;
    pc::speakerListen(onWrite);
}

void audioClose() {
    if (!audio->open)
        return;
    audio->open = false;
    if (pc::speakerListener() == onWrite)
        pc::speakerListen(nullptr);
}

} // namespace web

extern "C" {

// The page's call for the next count samples, heard aheadMicros from now.
EMSCRIPTEN_KEEPALIVE float* web_audioFill(int count, double aheadMicros) {
    if (count > MostSamples)
        count = MostSamples;
    uint64_t now = pc::pacerVirtualNow();
    uint64_t first = pc::synthNextSample(audio->synth);
    pc::timeBaseFollow(audio->base, now, first, uint32_t(count));
    float* out = audio->out;
    for (int left = count; left > 0;) {
        int n = left < SubBlock ? left : SubBlock;
        takeWritesBefore(pc::renderClockNeeded(audio->synth.renderer, n));
        pc::synthRenderFloat(audio->synth, out, n);
        out += n;
        left -= n;
    }
    port::scaleSamples(audio->out, count); // the volume, after the speaker
    // The first sample's moment on the clock, against the moment it will be heard.
    double firstMicros = audio->base.baseMicros + double(first) * 1e6 / pc::SampleRate;
    audio->firstMicros = firstMicros;
    audio->latencyMicros = double(now) + aheadMicros - firstMicros;
    audio->behindMicros = double(now) - firstMicros;
    uint64_t late = audio->synth.lateWrites - audio->lateSeen;
    audio->lateSeen = audio->synth.lateWrites;
    pc::speakerAddStats({uint64_t(count), late, 0});
    return audio->out;
}

EMSCRIPTEN_KEEPALIVE double web_audioLatencyMillis() {
    return audio->latencyMicros / 1000.0;
}

EMSCRIPTEN_KEEPALIVE double web_audioBehindMillis() {
    return audio->behindMicros / 1000.0;
}

// Where the samples just given sit on the game's clock (the browser test compares them with the
// headless runner's sound at the same moments).
EMSCRIPTEN_KEEPALIVE double web_audioFirstMicros() {
    return audio->firstMicros;
}

EMSCRIPTEN_KEEPALIVE double web_audioLateWrites() {
    return double(pc::speakerStats().lateWrites);
}

} // extern "C"

// A click on the page starts the sound too.
extern "C" EMSCRIPTEN_KEEPALIVE void web_audioStartFromPage() {
    web_audioStart();
}

// sdl_audio.cpp — the SDL audio device that plays the emulated speaker.
//
// The game thread timestamps every speaker write and drops it into a fixed lock-free ring; the
// audio callback takes the writes out and renders them on the device's sample line, 12 ms behind
// the game clock (with the device's own buffer of 5.3 ms, about 18 ms in all; more when the sound
// server runs the device with a longer period), following slow drift without resampling
// (speaker_timebase.h). The sample line follows the wall clock as the pacer maps it onto the
// game's virtual clock. No device at all (no driver, no card): the game
// plays on in silence.
#include <SDL.h>

#include <atomic>
#include <cstring>

#include "platform/pc/machine.h"
#include "platform/pc/pacer.h"
#include "platform/pc/speaker.h"
#include "platform/pc/speaker_synth.h"
#include "platform/pc/speaker_timebase.h"
#include "platform/port/volume.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr uint32_t RingSize = 1u << 16; // writes in flight; effects make about 100,000 a second
constexpr int SubBlock = 256;           // samples rendered between taking writes

struct RingWrite {
    uint64_t micros;
    uint16_t port;
    uint8_t value;
};

struct Audio {
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    RingWrite ring[RingSize];
    std::atomic<uint32_t> head{0}; // the next write the callback takes
    std::atomic<uint32_t> tail{0}; // the next free place for the game thread
    // Audio thread only, after the device starts.
    pc::SpeakerSynth synth;
    pc::SpeakerTimeBase base{};
    uint64_t lateSeen = 0;
};

Audio* audio = new Audio; // lives for the process; the callback may run until the device closes

void onWrite(uint64_t micros, uint16_t port, uint8_t value) {
    uint32_t t = audio->tail.load(std::memory_order_relaxed);
    if (t - audio->head.load(std::memory_order_acquire) == RingSize) {
        pc::speakerAddStats({0, 0, 1});
        return;
    }
    audio->ring[t % RingSize] = RingWrite{micros, port, value};
    audio->tail.store(t + 1, std::memory_order_release);
}

// Hands the synth every write that falls before horizon (a timer clock on the sample line).
void takeWritesBefore(uint64_t horizon) {
    uint32_t h = audio->head.load(std::memory_order_relaxed);
    uint32_t t = audio->tail.load(std::memory_order_acquire);
    while (h != t) {
        const RingWrite& w = audio->ring[h % RingSize];
        uint64_t clock = pc::timeBaseClock(audio->base, w.micros);
        if (clock >= horizon)
            break;
        pc::synthWrite(audio->synth, clock, w.port, w.value);
        ++h;
    }
    audio->head.store(h, std::memory_order_release);
}

void SDLCALL fill(void*, Uint8* stream, int bytes) {
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    int count = bytes / 2;
    pc::timeBaseFollow(audio->base, pc::pacerVirtualNow(), pc::synthNextSample(audio->synth),
                       uint32_t(count));
    while (count > 0) {
        int n = count < SubBlock ? count : SubBlock;
        takeWritesBefore(pc::renderClockNeeded(audio->synth.renderer, n));
        pc::synthRender(audio->synth, out, n);
        out += n;
        count -= n;
    }
    // The volume after the speaker: the samples as the model made them at 100 %.
    port::scaleSamples(reinterpret_cast<int16_t*>(stream), bytes / 2);
    uint64_t late = audio->synth.lateWrites - audio->lateSeen;
    audio->lateSeen = audio->synth.lateWrites;
    pc::speakerAddStats({uint64_t(bytes / 2), late, 0});
}

} // namespace

namespace sdl {

void audioOpen() {
    if (audio->device)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return; // no sound driver: silent
    audio->subsystem = true;
    pc::synthReset(audio->synth);
    audio->base = pc::SpeakerTimeBase{};
    audio->lateSeen = 0;
    audio->head.store(0);
    audio->tail.store(0);
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = pc::SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 256; // 5.3 ms a callback, unless the device prefers its own period
    want.callback = fill;
    SDL_AudioSpec got;
    // SDL converts if the device wants another format: the speaker is always 48 kHz mono.
    audio->device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (audio->device == 0)
        return; // no device: silent
    pc::speakerListen(onWrite);
    SDL_PauseAudioDevice(audio->device, 0);
}

void audioPause(bool paused) {
    if (audio->device)
        SDL_PauseAudioDevice(audio->device, paused ? 1 : 0);
}

void audioClose() {
    if (audio->device) {
        if (pc::speakerListener() == onWrite)
            pc::speakerListen(nullptr);
        SDL_CloseAudioDevice(audio->device); // waits for a running callback
        audio->device = 0;
    }
    if (audio->subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio->subsystem = false;
    }
}

} // namespace sdl

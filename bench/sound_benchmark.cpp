// What the sound costs: rendering the speaker for the tune and for effect 4's noise (against one
// second of real time: the time of one iteration over 1 s is the share of one core), and one
// step of a sound effect as the game runs it.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/random.h"
#include "platform/headless/headless.h"
#include "platform/pc/machine.h"
#include "platform/pc/speaker.h"
#include "platform/pc/speaker_synth.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "sound/sound_effects.h"

#include "support/speaker_writes.h"

namespace {

std::vector<Write>& captured = recordedSpeakerWrites();

// The writes the game makes while play() runs on a fresh machine.
template <typename Play> std::vector<Write> writesOf(Play play) {
    headless::resetBackend();
    pc::reset();
    setRandomState(1);
    captured.clear();
    pc::SpeakerListener before = pc::speakerListener();
    pc::speakerListen(recordSpeakerWrite);
    play();
    pc::speakerListen(before);
    headless::resetBackend();
    pc::reset();
    return captured;
}

// Feeds the writes to the speaker as the headless capture does, taking samples in chunks once
// enough have piled up, one second of the writes' time per iteration; at the end of a round the
// writes start again from the beginning, shifted by loopMicros.
void renderSeconds(benchmark::State& state, const std::vector<Write>& writes, uint64_t loopMicros) {
    static pc::SpeakerSynth synth;
    static int16_t chunk[pc::RenderChunk];
    pc::synthReset(synth);
    size_t next = 0;
    uint64_t offset = 0, second = 0;
    for (auto _ : state) {
        ++second;
        for (;;) {
            if (next == writes.size()) {
                next = 0;
                offset += loopMicros;
            }
            uint64_t micros = writes[next].micros + offset;
            if (micros >= second * 1000000)
                break;
            uint64_t clock = pc::clockOfMicros(micros);
            uint64_t ready = pc::synthSamplesBefore(synth, clock);
            if (pc::synthQueued(synth) >= pc::SynthQueueSize / 2 || ready >= pc::RenderChunk) {
                while (ready > 0) {
                    int n = ready < uint64_t(pc::RenderChunk) ? int(ready) : pc::RenderChunk;
                    pc::synthRender(synth, chunk, n);
                    ready -= uint64_t(n);
                }
            }
            pc::synthWrite(synth, clock, writes[next].port, writes[next].value);
            ++next;
        }
        benchmark::DoNotOptimize(chunk[0]);
    }
    state.counters["late"] = double(synth.lateWrites);
    state.counters["audio_s"] = double(pc::synthNextSample(synth)) / pc::SampleRate;
}

void BM_RenderOneSecondOfTune(benchmark::State& state) {
    const uint64_t pass = platform::tickMicros(260);
    static std::vector<Write> writes = writesOf([&] {
        startMusic(tuneFrequencies, tuneDurations);
        platform::waitUntilMicros(platform::tickMicros(1) + pass);
        stopMusic();
    });
    renderSeconds(state, writes, pass);
}
BENCHMARK(BM_RenderOneSecondOfTune)->Unit(benchmark::kMicrosecond);

void BM_RenderOneSecondOfNoise(benchmark::State& state) {
    // Effect 4 back to back for a second: noise all the way.
    static std::vector<Write> writes = writesOf([] {
        while (platform::nowMicros() < 1000000)
            playSoundEffect(0, 4);
    });
    renderSeconds(state, writes, writes.back().micros + 20);
}
BENCHMARK(BM_RenderOneSecondOfNoise)->Unit(benchmark::kMicrosecond);

// One step of effect 5 (one draw, a division, two port writes, the pace wait and the tick
// count), over whole effects of about 27,500 steps; the time shown is per step. With the speaker
// listening, every write also goes through the emulated speaker, as the headless WAV capture does.
void effectSteps(benchmark::State& state, bool listen) {
    static pc::SpeakerSynth synth;
    static int16_t scratch[pc::RenderChunk];
    headless::resetBackend();
    pc::reset();
    pc::synthReset(synth);
    pc::SpeakerListener before = pc::speakerListener();
    if (listen) {
        pc::speakerListen([](uint64_t micros, uint16_t port, uint8_t value) {
            uint64_t clock = pc::clockOfMicros(micros);
            uint64_t n = pc::synthSamplesBefore(synth, clock);
            if (pc::synthQueued(synth) >= pc::SynthQueueSize / 2 || n >= pc::RenderChunk) {
                while (n > 0) {
                    int k = n < uint64_t(pc::RenderChunk) ? int(n) : pc::RenderChunk;
                    pc::synthRender(synth, scratch, k);
                    n -= uint64_t(k);
                }
            }
            pc::synthWrite(synth, clock, port, value);
        });
    }
    uint64_t steps = 0;
    for (auto _ : state) {
        uint64_t draws = randomDraws();
        playSoundEffect(0, 5);
        steps += randomDraws() - draws;
    }
    pc::speakerListen(before);
    state.counters["per_step"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate |
                                                                       benchmark::Counter::kInvert);
    headless::resetBackend();
    pc::reset();
}

void BM_EffectStep(benchmark::State& state) {
    effectSteps(state, false);
}
BENCHMARK(BM_EffectStep)->Unit(benchmark::kMillisecond);

void BM_EffectStepRendered(benchmark::State& state) {
    effectSteps(state, true);
}
BENCHMARK(BM_EffectStepRendered)->Unit(benchmark::kMillisecond);

} // namespace

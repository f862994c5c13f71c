// headless_audio.cpp — the headless backend's ears: every speaker write goes to the log and
// through the emulated speaker, rendered on the virtual clock, so the same run always gives the
// same samples.
#include "platform/headless/headless_audio.h"

#include <cinttypes>
#include <cstdio>

#include "platform/capture/wav_write.h"
#include "platform/headless/headless.h"
#include "platform/pc/machine.h"
#include "platform/pc/speaker.h"
#include "platform/pc/speaker_synth.h"

namespace {

struct Capture {
    std::string wavPath, logPath;
    bool open = false;
    bool ok = true;
    capture::WavWriter wav;
    std::FILE* log = nullptr;
    pc::SpeakerSynth synth;
    int16_t chunk[pc::RenderChunk];
};

Capture* ears = new Capture; // lives for the process

// Takes count samples from the speaker into the file.
void take(uint64_t count) {
    while (count > 0) {
        int n = count < uint64_t(pc::RenderChunk) ? int(count) : pc::RenderChunk;
        pc::synthRender(ears->synth, ears->chunk, n);
        capture::wavAppend(ears->wav, ears->chunk, size_t(n));
        count -= uint64_t(n);
    }
}

void onWrite(uint64_t micros, uint16_t port, uint8_t value) {
    if (ears->log)
        std::fprintf(ears->log, "%" PRIu64 " %02X %02X\n", micros, port, value);
    if (!ears->wav.file)
        return;
    uint64_t clock = pc::clockOfMicros(micros);
    // Samples are taken in chunks, once enough are ready or the queue is half full; never past
    // the time now, since later writes are still to come.
    uint64_t ready = pc::synthSamplesBefore(ears->synth, clock);
    if (ready >= uint64_t(pc::RenderChunk) ||
        pc::synthQueued(ears->synth) >= pc::SynthQueueSize / 2)
        take(ready);
    pc::synthWrite(ears->synth, clock, port, value);
}

} // namespace

namespace headless {

void setWavPath(const std::string& path) {
    ears->wavPath = path;
}
void setSpeakerLogPath(const std::string& path) {
    ears->logPath = path;
}
bool audioCaptureOk() {
    return ears->ok;
}

void audioOpen() {
    if (ears->open)
        audioClose();
    ears->ok = true;
    if (!ears->wavPath.empty()) {
        pc::synthReset(ears->synth);
        if (!capture::wavOpen(ears->wav, ears->wavPath.c_str(), pc::SampleRate))
            ears->ok = false;
    }
    if (!ears->logPath.empty()) {
        ears->log = std::fopen(ears->logPath.c_str(), "w");
        if (!ears->log)
            ears->ok = false;
    }
    if (ears->wav.file || ears->log) {
        pc::speakerListen(onWrite);
        ears->open = true;
    }
}

void audioClose() {
    if (!ears->open)
        return;
    ears->open = false;
    if (pc::speakerListener() == onWrite)
        pc::speakerListen(nullptr);
    if (ears->wav.file) {
        // Everything up to the moment the run ended.
        uint64_t end = pc::machineMicros() * pc::SampleRate / 1000000;
        uint64_t next = pc::synthNextSample(ears->synth);
        take(end > next ? end - next : 0);
        if (!capture::wavClose(ears->wav))
            ears->ok = false;
    }
    if (ears->log) {
        if (std::fclose(ears->log) != 0)
            ears->ok = false;
        ears->log = nullptr;
    }
}

} // namespace headless

// sound_effects.cpp — the thirteen speaker effects: chirps, sweeps and bursts of noise made from
// the game's one random generator and a little 16-bit arithmetic.
//
// Effects 1 and 2 set whole tones and wait whole milliseconds. Effects 3 to 13 drive the speaker
// directly, one divisor per step, with the steps at a fixed pace of one every 20 microseconds, so
// that they sound the same on every machine; this pace keeps the longest effect (10 ticks, about
// 27,500 steps) well inside the 32,766 steps its counter can take.
#include "sound/sound_effects.h"

#include "common/random.h"
#include "common/trace.h"
#include "platform/platform.h"

namespace {

constexpr uint64_t StepMicros = 20;
const int16_t chirpBase[8] = {262, 278, 349, 494, 556, 740, 880, 882}; // effects 6 to 13

// Reduces to a signed 16-bit value, two's complement, as the effects' registers did.
int16_t wrap16(int32_t v) {
    return int16_t(uint16_t(uint32_t(v)));
}

// ---- Tones (effects 1 and 2) ----

void toneOn(uint32_t hz) {
    if (hz <= 18)
        return; // too low for the divisor: whatever sounds goes on
    if ((platform::inPort(0x61) & 0x03) == 0) {
        platform::outPort(0x61, platform::inPort(0x61) | 0x03);
        platform::outPort(0x43, 0xB6);
    }
    uint16_t divisor = uint16_t(1193181u / hz);
    platform::outPort(0x42, uint8_t(divisor & 0xFF));
    platform::outPort(0x42, uint8_t(divisor >> 8));
}

void toneOff() {
    platform::outPort(0x61, platform::inPort(0x61) & 0xFC);
}

void risingJitter() {
    for (uint32_t i = 0; i < 10; ++i) {
        toneOn(nextRandom() % 200 + i * i * i + 10);
        platform::waitMillis(nextRandom() % 5 + 10);
    }
    toneOff();
}

void fastRisingSweep() {
    for (uint32_t i = 0; i < 100; ++i) {
        toneOn(nextRandom() % 50 + i * i + 10);
        platform::waitMillis(nextRandom() % 5);
    }
    toneOff();
}

// ---- Direct speaker control (effects 3 to 13) ----

struct Steps {
    uint64_t deadline;
};

Steps speakerOn() {
    platform::outPort(0x61, 0x4F);
    return Steps{platform::nowMicros()};
}

void speakerOff() {
    platform::outPort(0x61, 0x30);
}

// One divisor straight to the channel's data port: the square-wave mode set before stays.
void writeDivisor(uint16_t divisor) {
    platform::outPort(0x42, uint8_t(divisor & 0xFF));
    platform::outPort(0x42, uint8_t(divisor >> 8));
}

// The divisor for h Hz: the low 16 bits of the signed 32-bit quotient.
uint16_t divisorFor(int16_t h) {
    return uint16_t(uint32_t(int32_t(1190000) / int32_t(h)));
}

void nextStep(Steps& steps) {
    steps.deadline += StepMicros;
    platform::waitUntilMicros(steps.deadline);
}

void fallingSweep() {
    Steps steps = speakerOn();
    for (uint32_t s = 0; s < 10000; ++s) {
        writeDivisor(uint16_t(575 + s));
        nextStep(steps);
    }
    speakerOff();
}

void noiseBurst() {
    Steps steps = speakerOn();
    uint32_t end = platform::tickCount() + 5;
    while (platform::tickCount() < end) {
        int16_t h = wrap16(int32_t(nextRandom()) + 440);
        writeDivisor(divisorFor(h));
        nextStep(steps);
    }
    speakerOff();
}

void settlingNoise() {
    Steps steps = speakerOn();
    uint32_t end = platform::tickCount() + 10;
    int16_t k = 0;
    while (platform::tickCount() < end) {
        k = wrap16(k + 1);
        int16_t spread = wrap16(int32_t(int16_t(nextRandom())) / (k + 1) * 10);
        int16_t h = wrap16(spread + 220);
        writeDivisor(divisorFor(h));
        nextStep(steps);
    }
    speakerOff();
}

void chirp(int16_t a) {
    Steps steps = speakerOn();
    uint32_t end = platform::tickCount() + 1;
    int16_t k = 1024;
    while (platform::tickCount() < end) {
        k = wrap16(k + 1);
        int16_t r = int16_t(nextRandom());
        int16_t d = wrap16(k - a);
        int16_t w = wrap16(int32_t(d) * d);
        int16_t h = wrap16(wrap16(a + r / (k % a + 1)) + w / a);
        if (h == 0)
            h = 440;
        writeDivisor(divisorFor(h));
        nextStep(steps);
    }
    speakerOff();
}

} // namespace

void playSoundEffect(int16_t effectsOff, uint8_t number) {
    if (effectsOff != 0)
        return;
    if (number >= 1 && number <= 13)
        traceEffect(number);
    switch (number) {
    case 1:
        risingJitter();
        break;
    case 2:
        fastRisingSweep();
        break;
    case 3:
        fallingSweep();
        break;
    case 4:
        noiseBurst();
        break;
    case 5:
        settlingNoise();
        break;
    default:
        if (number >= 6 && number <= 13)
            chirp(chirpBase[number - 6]);
        break;
    }
}

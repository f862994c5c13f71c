// music.cpp — the background tune, stepped by the user timer tick (1Ch) with no help from the
// main loop: an entry that becomes current on tick T is replaced on tick T + its duration. The
// notes use the constant 1,331,000 rather than the timer's 1,193,182 Hz, so they sound at about
// 0.8965 of the frequencies written in the table (392 comes out near 351 Hz); that is the tune.
#include "sound/music.h"

#include "platform/platform.h"

const uint16_t tuneFrequencies[91] = {
    0, 392, 0, 349, 0, 330, 0, 349, 0, 440, // 0 to 9
    0, 392, 0, 392, 0, 349, 0, 330, 0, 296, // 10 to 19
    0, 262, 0, 392, 0, 349, 0, 330, 0, 349, // 20 to 29
    0, 440, 0, 392, 0, 392, 0, 349, 0, 330, // 30 to 39
    0, 349, 0, 440, 0, 392, 0, 392, 0, 440, // 40 to 49
    0, 440, 0, 392, 0, 392, 0, 392, 0, 349, // 50 to 59
    0, 349, 0, 330, 0, 296, 0, 440, 0, 392, // 60 to 69
    0, 440, 0, 440, 0, 392, 0, 392, 0, 392, // 70 to 79
    0, 392, 0, 349, 0, 330, 0, 296, 0, 262, // 80 to 89
    0,                                      // 90
};

const uint16_t tuneDurations[92] = {
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 0 to 9
    2, 6, 8, 2, 2, 2, 2, 2, 2, 2, // 10 to 19
    2, 8, 8, 2, 2, 2, 2, 2, 2, 2, // 20 to 29
    2, 2, 2, 6, 6, 2, 2, 2, 2, 2, // 30 to 39
    2, 2, 2, 2, 2, 2, 2, 4, 4, 4, // 40 to 49
    4, 4, 4, 2, 2, 2, 2, 4, 4, 2, // 50 to 59
    2, 2, 2, 2, 2, 2, 2, 2, 2, 6, // 60 to 69
    6, 4, 4, 4, 4, 2, 2, 2, 2, 4, // 70 to 79
    4, 2, 2, 2, 2, 2, 2, 2, 2, 8, // 80 to 89
    8, 0,                         // 90, and the end mark
};

namespace {

struct MusicPlayer {
    const uint16_t* frequencies;
    const uint16_t* durations;
    int16_t position;        // the entry that plays next
    int16_t currentDuration; // of the entry playing now, in ticks
    int16_t elapsed;         // ticks it has played
    bool hooked;
    platform::InterruptHandler previous;
};

MusicPlayer player;

void speakerOff() {
    platform::outPort(0x61, platform::inPort(0x61) & 0xFC);
}
void speakerOn() {
    platform::outPort(0x61, platform::inPort(0x61) | 0x03);
}

} // namespace

void startMusic(const uint16_t* frequencies, const uint16_t* durations) {
    platform::disableInterrupts();
    player.frequencies = frequencies;
    player.durations = durations;
    player.position = 0;
    // Both counts at the first duration: entry 0 begins on the very next tick.
    player.currentDuration = int16_t(durations[0]);
    player.elapsed = int16_t(durations[0]);
    if (!player.hooked) {
        player.previous = platform::getVector(platform::UserTickVector);
        platform::setVector(platform::UserTickVector, musicTickHandler);
        player.hooked = true;
    }
    platform::enableInterrupts();
}

void stopMusic() {
    platform::disableInterrupts();
    if (player.hooked) {
        platform::setVector(platform::UserTickVector, player.previous);
        player.hooked = false;
    }
    platform::enableInterrupts();
    speakerOff();
}

void musicTickHandler() {
    ++player.elapsed;
    if (player.currentDuration < player.elapsed) {
        player.elapsed = 0;
        // The end mark is read before the frequency: the frequency table has no entry there.
        uint16_t duration = player.durations[player.position];
        if (duration == 0) {
            player.position = 0; // the tune starts over on this same tick, without a gap
            duration = player.durations[0];
        }
        uint16_t frequency = player.frequencies[player.position];
        player.currentDuration = int16_t(duration);
        player.elapsed = 1;
        ++player.position;
        if (frequency == 0) {
            speakerOff();
        } else {
            uint16_t divisor = uint16_t(1331000u / frequency);
            platform::outPort(0x43, 0xB6);
            platform::outPort(0x42, uint8_t(divisor & 0xFF));
            platform::outPort(0x42, uint8_t(divisor >> 8));
            speakerOn();
        }
    }
    if (player.previous)
        player.previous();
}

bool musicHooked() {
    return player.hooked;
}

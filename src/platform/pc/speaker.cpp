// speaker.cpp — where the game's speaker writes arrive: port 61h as it reads back, and the
// backend's listener that makes sound of them.
#include "platform/pc/speaker.h"

#include <atomic>

namespace {
uint8_t port61 = 0x30;
pc::SpeakerListener listener = nullptr;
std::atomic<uint64_t> samplesPlayed{0}, lateWrites{0}, lostWrites{0};
} // namespace

namespace pc {

void speakerWrite(uint64_t micros, uint16_t port, uint8_t value) {
    if (port == 0x61)
        port61 = value;
    if (listener)
        listener(micros, port, value);
}

uint8_t speakerPort61() {
    return port61;
}
void speakerReset() {
    port61 = 0x30;
}
void speakerListen(SpeakerListener l) {
    listener = l;
}
SpeakerListener speakerListener() {
    return listener;
}

SpeakerStats speakerStats() {
    return SpeakerStats{samplesPlayed.load(), lateWrites.load(), lostWrites.load()};
}

void speakerAddStats(const SpeakerStats& more) {
    samplesPlayed += more.samplesPlayed;
    lateWrites += more.lateWrites;
    lostWrites += more.lostWrites;
}

} // namespace pc

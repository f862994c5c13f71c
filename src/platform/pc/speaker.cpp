// speaker.cpp — where the game's speaker writes arrive: port 61h as it reads back, and the
// backend's listener that makes sound of them.
#include "platform/pc/speaker.h"

namespace {
uint8_t port61 = 0x30;
pc::SpeakerListener listener = nullptr;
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

} // namespace pc

// speaker.cpp — the minimal speaker: remembers port 61h. The timer-channel model and the
// renderer replace it.
#include "platform/pc/speaker.h"

namespace {
uint8_t port61 = 0x30;
}

namespace pc {

void speakerWrite(uint64_t, uint16_t port, uint8_t value) {
    if (port == 0x61)
        port61 = value;
}

uint8_t speakerPort61() { return port61; }
void speakerReset() { port61 = 0x30; }

} // namespace pc

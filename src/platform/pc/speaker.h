// speaker.h — the emulated timer channel 2 and PC speaker behind ports 42h, 43h and 61h.
#pragma once

#include <cstdint>

namespace pc {

// A write to port 42h, 43h or 61h at the given time on the platform clock.
void speakerWrite(uint64_t micros, uint16_t port, uint8_t value);
// The value port 61h reads back.
uint8_t speakerPort61();
// Power-on state: gate and data off, channel 2 unprogrammed, no edges.
void speakerReset();

} // namespace pc

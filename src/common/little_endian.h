// little_endian.h — 16-bit and 32-bit little-endian fields read and written byte by byte, for
// every file format the game and its tools handle: never a cast over the bytes, never an
// assumption about the machine's byte order.
#pragma once

#include <cstdint>

namespace le {

inline uint16_t read16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline int16_t readS16(const uint8_t* p) {
    return int16_t(read16(p));
}
inline uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void write16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void write32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

} // namespace le

// fnv1a.h — FNV-1a, 64 bits: a quick hash that names a file by its bytes (the scene files in a
// session journal's header, the build a default-table note belongs to). It tells files apart;
// it is not meant to resist forgery.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint64_t Fnv1aStart = 0xcbf29ce484222325ull;

// The hash of `length` bytes, going on from `hash` (a hash of bytes that came before them).
inline uint64_t fnv1a(const uint8_t* bytes, size_t length, uint64_t hash = Fnv1aStart) {
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

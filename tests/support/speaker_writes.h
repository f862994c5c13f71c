// speaker_writes.h — records every write the game makes to the speaker's ports, with its time,
// for the sound tests and benchmarks (install with pc::speakerListen(recordSpeakerWrite)).
#pragma once

#include <cstdint>
#include <vector>

struct Write {
    uint64_t micros;
    uint16_t port;
    uint8_t value;
};

inline std::vector<Write>& recordedSpeakerWrites() {
    static std::vector<Write> writes;
    return writes;
}

inline void recordSpeakerWrite(uint64_t micros, uint16_t port, uint8_t value) {
    recordedSpeakerWrites().push_back({micros, port, value});
}

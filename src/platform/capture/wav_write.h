// wav_write.h — WAV files of the speaker's sound: mono, 16-bit signed samples, written as they
// come and finished with their sizes when closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace capture {

struct WavWriter {
    std::FILE* file = nullptr;
    uint32_t samples = 0; // written so far
    bool failed = false;  // a write went wrong; the file is not to be trusted
};

// Creates the file with a header for sampleRate. Returns false when it cannot be created.
bool wavOpen(WavWriter& wav, const char* path, int sampleRate);
void wavAppend(WavWriter& wav, const int16_t* samples, size_t count);
// Writes the final sizes and closes. Returns false when anything went wrong on the way.
bool wavClose(WavWriter& wav);

} // namespace capture

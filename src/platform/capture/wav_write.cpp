// wav_write.cpp — the RIFF header written field by field, little-endian, and the samples after
// it; the two sizes are filled in when the file is closed.
#include "platform/capture/wav_write.h"

#include "common/little_endian.h"

namespace capture {
namespace {

// Fills all 44 bytes of h. wavOpen passes 0 samples because the length isn't known yet, so both
// size fields start too small and wavClose rewrites them. With 1000 samples, dataBytes is 2000 and
// the size at offset 4 is 2036.
void header(uint8_t* h, int sampleRate, uint32_t samples) {
    const uint32_t dataBytes = samples * 2;
    const uint8_t tags[] = "RIFF....WAVEfmt ";
    // Stops at 16 to leave out the literal's closing zero; the four dots only hold the place of
    // the size written next.
    for (int i = 0; i < 16; ++i)
        h[i] = tags[i];
    le::write32(h + 4, 36 + dataBytes);
    le::write32(h + 16, 16);                       // format chunk size
    le::write16(h + 20, 1);                        // PCM
    le::write16(h + 22, 1);                        // mono
    le::write32(h + 24, uint32_t(sampleRate));     // samples a second
    le::write32(h + 28, uint32_t(sampleRate) * 2); // bytes a second
    le::write16(h + 32, 2);                        // bytes a sample
    le::write16(h + 34, 16);                       // bits a sample
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    le::write32(h + 40, dataBytes);
}

} // namespace

// An earlier file must be closed first, since the reset drops its pointer. A failed header write
// still returns true and shows up only in wavClose's result.
bool wavOpen(WavWriter& wav, const char* path, int sampleRate) {
    wav = WavWriter{};
    wav.file = std::fopen(path, "wb");
    if (!wav.file)
        return false;
    uint8_t h[44];
    header(h, sampleRate, 0);
    if (std::fwrite(h, 1, sizeof h, wav.file) != sizeof h)
        wav.failed = true;
    return true;
}

void wavAppend(WavWriter& wav, const int16_t* samples, size_t count) {
    if (!wav.file)
        return;
    uint8_t buf[4096];
    while (count > 0) {
        // The buffer holds 2048 samples, so 5000 go out as 2048, 2048 and 904.
        size_t n = count < sizeof buf / 2 ? count : sizeof buf / 2;
        for (size_t i = 0; i < n; ++i)
            le::write16(buf + 2 * i, uint16_t(samples[i]));
        if (std::fwrite(buf, 2, n, wav.file) != n)
            wav.failed = true;
        wav.samples += uint32_t(n);
        samples += n;
        count -= n;
    }
}

bool wavClose(WavWriter& wav) {
    if (!wav.file)
        return false;
    uint8_t size[4];
    le::write32(size, 36 + wav.samples * 2);
    // Offsets 4 and 40 are where header() put the two sizes.
    if (std::fseek(wav.file, 4, SEEK_SET) != 0 || std::fwrite(size, 1, 4, wav.file) != 4)
        wav.failed = true;
    le::write32(size, wav.samples * 2);
    if (std::fseek(wav.file, 40, SEEK_SET) != 0 || std::fwrite(size, 1, 4, wav.file) != 4)
        wav.failed = true;
    if (std::fclose(wav.file) != 0)
        wav.failed = true;
    // A second wavClose then returns false, and wavAppend does nothing.
    wav.file = nullptr;
    return !wav.failed;
}

} // namespace capture

// gif_write.cpp — a small GIF89a encoder: a global palette, full frames and LZW codes up to
// 12 bits, with a clear code whenever the table fills.
#include "tools/slftool/gif_write.h"

#include <cmath>
#include <cstring>

#include "common/little_endian.h"

namespace {

void put16(FILE* f, int v) {
    uint8_t field[2];
    le::write16(field, uint16_t(v));
    std::fwrite(field, 1, sizeof field, f);
}

struct BitPacker {
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bits = 0;
    void put(int code, int width) {
        buffer |= uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(uint8_t(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    }
    void flush() {
        if (bits > 0)
            bytes.push_back(uint8_t(buffer));
        buffer = 0;
        bits = 0;
    }
};

} // namespace

std::vector<uint8_t> gifCompress(const uint8_t* pixels, int count) {
    const int clearCode = 256, endCode = 257;
    // The dictionary: for each (prefix code, next index) the code that continues it, or -1.
    std::vector<int16_t> next(4096 * 256, -1);
    BitPacker out;
    int width = 9;
    int nextCode = 258;
    out.put(clearCode, width);
    if (count > 0) {
        int prefix = pixels[0];
        for (int i = 1; i < count; ++i) {
            uint8_t k = pixels[i];
            int16_t& slot = next[size_t(prefix) * 256 + k];
            if (slot >= 0) {
                prefix = slot;
                continue;
            }
            out.put(prefix, width);
            if (nextCode < 4096) {
                slot = int16_t(nextCode);
                // The decoder widens its codes once the code it would add next needs more bits.
                if (nextCode == (1 << width) && width < 12)
                    ++width;
                ++nextCode;
            } else {
                out.put(clearCode, width);
                std::fill(next.begin(), next.end(), int16_t(-1));
                width = 9;
                nextCode = 258;
            }
            prefix = k;
        }
        out.put(prefix, width);
    }
    out.put(endCode, width);
    out.flush();
    return out.bytes;
}

bool gifBegin(GifWriter& gif, const char* path, int width, int height, const uint8_t* palette8) {
    gif.file = std::fopen(path, "wb");
    gif.width = width;
    gif.height = height;
    gif.ok = gif.file != nullptr;
    if (!gif.ok)
        return false;
    FILE* f = gif.file;
    std::fwrite("GIF89a", 1, 6, f);
    put16(f, width);
    put16(f, height);
    std::fputc(0xF7, f); // a global palette of 256 entries, 8 bits a component
    std::fputc(0, f);    // background index
    std::fputc(0, f);    // square pixels
    std::fwrite(palette8, 1, 768, f);
    // Loop forever.
    const uint8_t loop[19] = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                              'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
    std::fwrite(loop, 1, sizeof loop, f);
    return true;
}

void gifFrame(GifWriter& gif, const uint8_t* pixels, int delayCentiseconds) {
    if (!gif.file)
        return;
    FILE* f = gif.file;
    // Graphic control: no transparency, each frame replaces the last.
    std::fputc(0x21, f);
    std::fputc(0xF9, f);
    std::fputc(4, f);
    std::fputc(0x04, f); // disposal: leave in place
    put16(f, delayCentiseconds);
    std::fputc(0, f);
    std::fputc(0, f);
    // Image descriptor, full frame, no local palette.
    std::fputc(0x2C, f);
    put16(f, 0);
    put16(f, 0);
    put16(f, gif.width);
    put16(f, gif.height);
    std::fputc(0, f);
    std::fputc(8, f); // minimum code size
    std::vector<uint8_t> data = gifCompress(pixels, gif.width * gif.height);
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = data.size() - at < 255 ? data.size() - at : 255;
        std::fputc(int(n), f);
        std::fwrite(data.data() + at, 1, n, f);
    }
    std::fputc(0, f);
}

bool gifEnd(GifWriter& gif) {
    if (!gif.file)
        return false;
    std::fputc(0x3B, gif.file);
    bool ok = !std::ferror(gif.file);
    ok = std::fclose(gif.file) == 0 && ok;
    gif.file = nullptr;
    return ok && gif.ok;
}

int tickDelayCentiseconds(int n) {
    const double tick = 100.0 / 18.2065; // hundredths of a second per timer tick
    long before = std::lround(n * tick);
    long after = std::lround((n + 1) * tick);
    return int(after - before);
}

// png_stored.cpp — indexed PNGs without libpng, for a backend that has none (the page): the
// same file a PNG reader takes from capture::encodeIndexedPng, with its image data in zlib's
// stored (uncompressed) blocks. A 320 x 200 picture is some 65 KB.
#include "platform/port/png_stored.h"

#include <cstring>

namespace {

uint32_t crcTable[256];

void makeCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// A chunk: length, type, data, the CRC of type and data.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = start; i < out.size(); ++i)
        c = crcTable[(c ^ out[i]) & 0xFF] ^ (c >> 8);
    put32(out, c ^ 0xFFFFFFFFu);
}

} // namespace

namespace port {

bool encodeStoredPng(std::vector<uint8_t>& out, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette8) {
    if (crcTable[1] == 0)
        makeCrcTable();
    out.clear();
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + 8);
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    header.insert(header.end(), {8, 3, 0, 0, 0}); // 8 bits, palette, deflate, no filter, no lace
    chunk(out, "IHDR", header);
    chunk(out, "PLTE", std::vector<uint8_t>(palette8, palette8 + 768));
    // The raw lines: a filter byte (none) before each row.
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (size_t(width) + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels + size_t(y) * size_t(width),
                   pixels + size_t(y + 1) * size_t(width));
    }
    // zlib: its header, stored blocks of at most 65,535 bytes, the Adler-32 of the raw lines.
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size() || raw.empty();) {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (last)
            break;
    }
    put32(z, (b << 16) | a);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return true;
}

} // namespace port

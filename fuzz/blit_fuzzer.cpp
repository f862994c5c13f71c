// blit_fuzzer — every blit path the build has, with any picture, place and factor: the four
// scaled sprite blitters into a work buffer of exactly 320 x 133 bytes, and the opaque screen
// draws, never touching a byte outside their buffers. At natural size the mirrored blitter draws
// the mirror image of the plain one for a picture that lies wholly inside the buffer.
#include <cstring>
#include <vector>

#include "common/little_endian.h"
#include "fuzz/fuzz_files.h"
#include "gfx/screen_draw.h"
#include "gfx/sprite_blit.h"

namespace {

uint16_t take16(const uint8_t*& p, size_t& n) {
    if (n < 2)
        return 0;
    uint16_t v = uint16_t(p[0] | p[1] << 8);
    p += 2;
    n -= 2;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    size_t n = size;
    uint16_t width = take16(p, n) % 700, height = take16(p, n) % 400;
    int16_t x = int16_t(take16(p, n)), y = int16_t(take16(p, n));
    uint16_t fx = take16(p, n), fy = take16(p, n);
    // Small factors are the interesting ones; every so often a large one.
    if (fx > 512)
        fx = uint16_t(fx % 9);
    if (fy > 512)
        fy = uint16_t(fy % 9);
    uint8_t which = n ? *p : 0;
    // The picture's pixels repeat the rest of the input.
    std::vector<uint8_t> record(Image::HeaderBytes + size_t(width) * height);
    le::write16(record.data(), width);
    le::write16(record.data() + 2, height);
    for (size_t i = 4; i < record.size(); ++i)
        record[i] = n ? p[(i - 4) % n] : uint8_t(i);
    Image image{record.data()};
    std::vector<uint8_t> plain(WorkBytes, 0), mirrored(WorkBytes, 0);
    // Heap buffers of the exact size: any stray byte is caught.
    if (which & 1) {
        drawShrunk(image, x, y, fx, fy, plain.data());
        drawShrunkMirrored(image, x, y, fx, fy, mirrored.data());
    } else {
        drawEnlarged(image, x, y, fx, fy, plain.data());
        drawEnlargedMirrored(image, x, y, fx, fy, mirrored.data());
    }
    // At natural size (enlarging by 255, a picture under 255 pixels) and wholly inside: the
    // mirrored picture is the plain one turned around.
    if (which & 2) {
        fx = fy = 255;
        which = uint8_t(which & ~1);
        plain.assign(WorkBytes, 0);
        mirrored.assign(WorkBytes, 0);
        drawEnlarged(image, x, y, fx, fy, plain.data());
        drawEnlargedMirrored(image, x, y, fx, fy, mirrored.data());
    }
    bool natural = (which & 1) == 0 && fx == 255 && fy == 255 && width < 255 && height < 255;
    if (natural && x >= 0 && y >= 0 && x + width <= WorkWidth && y + height <= WorkHeight) {
        for (int row = y; row < y + height; ++row) {
            for (int col = 0; col < width; ++col) {
                FUZZ_CHECK(plain[size_t(row) * WorkWidth + x + col] ==
                           mirrored[size_t(row) * WorkWidth + x + width - 1 - col]);
            }
        }
    }
    drawImage(image, x, y);
    drawCell(image, x, y, int16_t(fx), int16_t(fy % 40));
    drawTwoDigits(image, int16_t(fx % 100), x, y);
    char name[16] = "SOME HERO";
    drawName(image, name, x, y);
    return 0;
}

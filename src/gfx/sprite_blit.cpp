// sprite_blit.cpp — the four blitters, dispatched once to the pixel loops the processor can run
// fastest (AVX-512 where it has it, SSE2 or plain C++ otherwise). Every variant draws exactly the
// same pixels.
#include "gfx/sprite_blit.h"

#define SPRITE_BLIT_NS blit_base
#include "gfx/sprite_blit_kernels.h"
#undef SPRITE_BLIT_NS

#if defined(SHIFTFIGHT_AVX512_BLIT)
namespace blit_avx512 {
void blitAny(bool shrink, bool mirrored, Image image, int16_t x, int16_t y, uint16_t factorX,
             uint16_t factorY, uint8_t* dest);
}
#endif

namespace {

using BlitEntry = void (*)(bool, bool, Image, int16_t, int16_t, uint16_t, uint16_t, uint8_t*);

BlitEntry chooseBlit() {
#if defined(SHIFTFIGHT_AVX512_BLIT)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        return blit_avx512::blitAny;
#endif
    return blit_base::blitEntry;
}

BlitEntry blitEntry = chooseBlit();

} // namespace

bool usePortableBlitters(bool portable) {
    blitEntry = portable ? blit_base::blitEntry : chooseBlit();
    return blitEntry != blit_base::blitEntry || portable;
}

void drawShrunk(Image image, int16_t x, int16_t y, uint16_t fx, uint16_t fy, uint8_t* dest) {
    blitEntry(true, false, image, x, y, fx, fy, dest);
}

void drawEnlarged(Image image, int16_t x, int16_t y, uint16_t fx, uint16_t fy, uint8_t* dest) {
    blitEntry(false, false, image, x, y, fx, fy, dest);
}

void drawShrunkMirrored(Image image, int16_t x, int16_t y, uint16_t fx, uint16_t fy,
                        uint8_t* dest) {
    blitEntry(true, true, image, x, y, fx, fy, dest);
}

void drawEnlargedMirrored(Image image, int16_t x, int16_t y, uint16_t fx, uint16_t fy,
                          uint8_t* dest) {
    blitEntry(false, true, image, x, y, fx, fy, dest);
}

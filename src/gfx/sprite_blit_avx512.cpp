// sprite_blit_avx512.cpp — the blitters' pixel loops built for AVX-512 (BW and VL), chosen at run
// time on processors that have it. Built only on x86-64 (the build sets the instruction flags).
#if defined(SHIFTFIGHT_AVX512_BLIT)
// GCC 12 warns falsely inside its own AVX-512 headers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define SPRITE_BLIT_NS blit_avx512
#include "gfx/sprite_blit_kernels.h"

namespace blit_avx512 {
void blitAny(bool shrink, bool mirrored, Image image, int16_t x, int16_t y, uint16_t factorX,
             uint16_t factorY, uint8_t* dest) {
    blitEntry(shrink, mirrored, image, x, y, factorX, factorY, dest);
}
} // namespace blit_avx512
#endif

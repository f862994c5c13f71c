// old_sprite_blit.cpp — the blitters' SSE2 pixel loops as they were before the portable loops,
// kept only so that one benchmark run can set the two side by side.
#include "old_blit/old_sprite_blit.h"

#define SPRITE_BLIT_NS old_blit
#include "old_blit/old_sprite_blit_kernels.h"
#undef SPRITE_BLIT_NS

void oldBlit(bool shrink, bool mirrored, Image image, int16_t x, int16_t y, uint16_t factorX,
             uint16_t factorY, uint8_t* dest) {
    old_blit::blitEntry(shrink, mirrored, image, x, y, factorX, factorY, dest);
}

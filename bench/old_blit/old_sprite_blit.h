// old_sprite_blit.h — the former SSE2 blitters, for the compose benchmark only.
#pragma once

#include "gfx/sprite_blit.h"

void oldBlit(bool shrink, bool mirrored, Image image, int16_t x, int16_t y, uint16_t factorX,
             uint16_t factorY, uint8_t* dest);

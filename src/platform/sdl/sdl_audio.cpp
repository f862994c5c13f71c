// sdl_audio.cpp — the SDL audio device that plays the emulated speaker.
#include "platform/sdl/sdl_backend.h"

namespace sdl {

void audioOpen() {}
void audioClose() {}

} // namespace sdl

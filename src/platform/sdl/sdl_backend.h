// sdl_backend.h — the pieces of the SDL backend that talk to each other.
#pragma once

#include <cstdint>

namespace sdl {

// The audio device: opened after the video, closed before it. Copes with no device at all.
void audioOpen();
void audioClose();
// The pause: no callbacks while paused, so the speaker's last tone does not hang on.
void audioPause(bool paused);

} // namespace sdl

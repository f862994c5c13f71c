// sdl_backend.h — the pieces of the SDL backend that talk to each other.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

// Turns a host key event into scan code set 1 bytes for the keyboard controller; they enter the
// machine at the game's next wait (pc::hostKeyByte).
void keyEvent(const SDL_KeyboardEvent& event);
// The character the host's text input made of a key (outside fights it is typed as the PC key
// that types it; see sdl_keys.cpp).
void textEvent(const SDL_TextInputEvent& event);
// Sends one key's make (or break) code, with the E0h prefix of a grey key: the one way key bytes
// enter the machine from the window, for the keyboard and the game controllers alike.
void sendScanCode(uint8_t code, bool grey, bool release);
// The window lost the keyboard: keys may have been lost (FFh, the overrun code).
void focusLost();

// The audio device: opened after the video, closed before it. Copes with no device at all.
void audioOpen();
void audioClose();
// The pause: no callbacks while paused, so the speaker's last tone does not hang on.
void audioPause(bool paused);

} // namespace sdl

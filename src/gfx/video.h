// video.h — the display mode, palettes sent in step with the retrace, and the screen effects.
#pragma once

#include <cstdint>

enum ScreenEffect : int16_t { FadeOutIn = 1, Shake = 2, RedFlash = 3, FadeBack = 4 };

// The working palette: every palette an effect shows is built here. All 0 at start; it keeps its
// content from one effect to the next.
extern uint8_t workingPalette[768];

// The effects read the loaded scene's palette (768 bytes) and build what they show in the working
// palette.
// Switches to BIOS mode 13h or 3; entering 13h also sets all 256 entries from the scene palette.
void setVideoMode(const uint8_t* scenePalette, uint8_t mode);
void waitVerticalRetrace();
// Sends entries first .. first + count - 1 of palette in batches of at most batch entries, each
// after a retrace wait, with interrupts held off for the whole upload.
void uploadPalette(int first, int count, const uint8_t* palette, int batch);
void setPixelPanning(uint8_t value);
void playScreenEffect(const uint8_t* scenePalette, int16_t number);
void fadeOut(const uint8_t* scenePalette);
void fadeIn(const uint8_t* scenePalette);
void redFlash(const uint8_t* scenePalette);
void fadeBack(const uint8_t* scenePalette, int step);

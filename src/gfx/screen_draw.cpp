// screen_draw.cpp — the opaque screen blits and the glyph text.
#include "gfx/screen_draw.h"

#include <cstring>

#include "common/scene_contract.h"
#include "platform/platform.h"

namespace {

namespace fight = contract::fight;
namespace fin = contract::fin;

// Copies a w x h block of source (rows `pitch` bytes apart) to the screen at (x, y), cut to the
// screen.
void blitOpaque(const uint8_t* source, int32_t pitch, int32_t w, int32_t h, int32_t x, int32_t y) {
    int32_t left = x < 0 ? -x : 0, top = y < 0 ? -y : 0;
    int32_t right = x + w > platform::ScreenWidth ? platform::ScreenWidth - x : w;
    int32_t bottom = y + h > platform::ScreenHeight ? platform::ScreenHeight - y : h;
    if (left >= right || top >= bottom)
        return;
    uint8_t* screen = platform::screen();
    for (int32_t r = top; r < bottom; ++r) {
        std::memcpy(screen + (y + r) * platform::ScreenWidth + x + left, source + r * pitch + left,
                    size_t(right - left));
    }
}

// The field's two characters: "00" with the value's last two decimal digits at its end.
void twoDigits(int32_t value, char out[2]) {
    out[0] = out[1] = '0';
    if (value < 0)
        value = 0; // not a value the game passes; shown as 00
    out[1] = char('0' + value % 10);
    if (value >= 10)
        out[0] = char('0' + value / 10 % 10);
}

} // namespace

void drawImage(Image image, int16_t x, int16_t y) {
    if (!image.record)
        return;
    blitOpaque(image.pixels(), image.width(), image.width(), image.height(), x, y);
}

void drawCell(Image strip, int16_t x, int16_t y, int16_t cell, int16_t cellWidth) {
    if (!strip.record)
        return;
    int32_t w = strip.width();
    int32_t from = int32_t(cell) * cellWidth;
    if (cell < 0 || cellWidth <= 0 || from >= w)
        return;
    int32_t cw = from + cellWidth > w ? w - from : cellWidth; // never read past the strip's row
    blitOpaque(strip.pixels() + from, w, cw, strip.height(), x, y);
}

void drawClock(Image digits, int32_t seconds) {
    char mm[2], ss[2];
    twoDigits(seconds / 60, mm);
    twoDigits(seconds % 60, ss);
    const int16_t* x = fight::ClockDigitX;
    drawCell(digits, x[0], fight::ClockY, int16_t(mm[0] - '0'), fight::ClockDigitWidth);
    drawCell(digits, x[1], fight::ClockY, int16_t(mm[1] - '0'), fight::ClockDigitWidth);
    drawCell(digits, x[2], fight::ClockY, int16_t(ss[0] - '0'), fight::ClockDigitWidth);
    drawCell(digits, x[3], fight::ClockY, int16_t(ss[1] - '0'), fight::ClockDigitWidth);
}

void drawTwoDigits(Image digits, int16_t value, int16_t x, int16_t y) {
    char field[2];
    twoDigits(value, field);
    drawCell(digits, x, y, int16_t(field[0] - '0'), fin::GlyphWidth);
    drawCell(digits, int16_t(x + fin::DigitStep), y, int16_t(field[1] - '0'), fin::GlyphWidth);
}

void drawName(Image letters, char* text, int16_t x, int16_t y) {
    text[fin::NameLetters] = 0;
    for (int i = 0; text[i]; ++i) {
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = char(text[i] - 'a' + 'A');
    }
    for (int i = 0; text[i]; ++i) {
        int16_t cell = text[i] >= 'A' && text[i] <= 'Z' ? int16_t(text[i] - 64) : 0;
        drawCell(letters, int16_t(x + fin::GlyphWidth * i), y, cell, fin::GlyphWidth);
    }
}

void copyBlock(const uint8_t* source, uint8_t* destination, uint32_t count) {
    std::memcpy(destination, source, count);
}

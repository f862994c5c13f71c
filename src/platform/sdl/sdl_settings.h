// sdl_settings.h — the window's settings that persist: the picture mode, fullscreen, the pause
// when the window loses the keyboard, and the game controller's mapping. They live in
// $XDG_CONFIG_HOME/shiftfight/shiftfight.ini (~/.config/shiftfight/shiftfight.ini), are read
// when the window opens and written whenever one changes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sdl {

// The keys a pad button can press: each becomes the same scan code bytes as the keyboard's key.
enum class PadKey : uint8_t {
    None,
    Space,
    LeftShift,
    RightShift,
    Esc,
    Enter,
    Up,
    Down,
    Left,
    Right,
    Y,
    N,
    Alt,
    Count
};

// The pad's inputs that can be mapped: the buttons, the triggers and the left stick's four
// directions.
enum PadInput : uint8_t {
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadStart,
    PadLeftShoulder,
    PadRightShoulder,
    PadLeftTrigger,
    PadRightTrigger,
    PadDpadUp,
    PadDpadDown,
    PadDpadLeft,
    PadDpadRight,
    PadStickUp,
    PadStickDown,
    PadStickLeft,
    PadStickRight,
    PadInputCount
};

enum class PictureMode : uint8_t { Sharp43, Integer43, Square, Count };

struct Settings {
    PictureMode picture;
    bool fullscreen;
    bool pauseOnFocusLoss;
    PadKey fightPad[PadInputCount]; // while the game's own keyboard handler runs (a fight)
    PadKey menuPad[PadInputCount];  // everywhere else: title, menu, questions, name entry
};

// The settings as the game came: nothing changed by the player.
Settings defaultSettings();
// The settings in use.
Settings& settings();

// Reads the file (once; later calls do nothing). A missing file means the defaults. A malformed
// one is reported on standard error, kept beside as shiftfight.ini.bad and replaced by the
// defaults, so it is reported only once.
void loadSettings();
// Writes the settings in use, if they differ from what the file holds. A failed write is
// reported on standard error once and otherwise ignored.
void saveSettings();

// The file's text and back. parseSettings fills out (from the defaults) and returns true, or
// returns false with the first problem in problem ("line 3: ...").
bool parseSettings(const char* text, size_t length, Settings& out, char* problem,
                   size_t problemSize);
// Writes the text into buffer (NUL-terminated); returns its length, or 0 if it does not fit.
size_t formatSettings(const Settings& settings, char* buffer, size_t size);

// Names, as the file and the manual use them.
const char* padKeyName(PadKey key);
const char* padInputName(PadInput input);

// For tests: forget what was read, and read from and write to this file instead.
void useSettingsFile(const char* path);

} // namespace sdl

// settings_model.h — what the window's settings file holds, as a plain record: the picture mode,
// fullscreen, the pause when the window loses the keyboard, and what each game controller input
// presses in a fight and elsewhere. No backend here, so every program (and the fuzz targets) can
// take it; the file's text is in settings_text.h.
#pragma once

#include <cstdint>

namespace port {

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
    bool vgaLook; // the picture shown as a VGA monitor showed it (vga_look.h)
    bool fullscreen;
    bool pauseOnFocusLoss;
    PadKey fightPad[PadInputCount]; // while the game's own keyboard handler runs (a fight)
    PadKey menuPad[PadInputCount];  // everywhere else: title, menu, questions, name entry
};

// The settings as the game came: nothing changed by the player.
Settings defaultSettings();
// Whether two records hold the same settings.
bool sameSettings(const Settings& a, const Settings& b);

// Two games may change the file at once: what this game changed since it last read or wrote
// the file (mine against base), applied to what the file holds now (theirs). A setting this game
// did not change keeps the file's value.
Settings mergeSettings(const Settings& base, const Settings& mine, const Settings& theirs);

// Names, as the file and the manual use them.
const char* padKeyName(PadKey key);
const char* padInputName(PadInput input);
const char* pictureModeName(PictureMode mode);

} // namespace port

// settings_model.h — what the window's settings file holds, as a plain record: the picture mode,
// fullscreen, the pause when the window loses the keyboard, what each game controller input
// presses in a fight and elsewhere, the keys of the player's actions, the guard held or toggled,
// the sound's volume and the training display. No backend here, so every program (and the fuzz
// targets) can take it; the file's text is in settings_text.h.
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
    // The port's own actions, which a pad button can do too.
    Options,
    Pause,
    Training,
    PictureMode,
    VgaLook,
    Fullscreen,
    Screenshot,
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

// What the player can bind keys to: the fight's three keys and its effects toggle (sent to the
// game as the scan codes it reads, whatever key the player uses), and the port keys.
enum class Action : uint8_t {
    StrikeLeft,  // Left Shift
    Guard,       // Space
    StrikeRight, // Right Shift
    Effects,     // Alt: the sound effects on or off
    Options,     // F1
    Pause,       // Pause
    Training,    // F9
    PictureMode, // F10
    VgaLook,     // F8: the VGA monitor look
    Fullscreen,  // F11
    Screenshot,  // F12, Print Screen
    Count
};
constexpr int ActionCount = int(Action::Count);
constexpr int GameActionCount = int(Action::Effects) + 1; // the actions the game receives
constexpr int BindingsPerAction = 2;

// The training display shows the fight in plain words, or as the rules' rows and frames.
enum class TrainingLevel : uint8_t { Keys, Frames, Count };

constexpr uint8_t MaxVolume = 100;

struct Settings {
    PictureMode picture;
    bool vgaLook; // the picture shown as a VGA monitor showed it (vga_look.h)
    bool fullscreen;
    bool pauseOnFocusLoss;
    PadKey fightPad[PadInputCount]; // while the game's own keyboard handler runs (a fight)
    PadKey menuPad[PadInputCount];  // everywhere else: title, menu, questions, name entry
    // Each action's keys by their place on the board (USB HID usages, which all fit a byte);
    // 0: none.
    uint8_t keys[ActionCount][BindingsPerAction];
    bool guardToggle; // a press of guard holds it, the next press lets go
    uint8_t volume;   // 0 to MaxVolume percent, after the speaker
    bool mute;
    bool training; // the training display shows
    TrainingLevel trainingLevel;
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
const char* actionName(Action action);
const char* trainingLevelName(TrainingLevel level);

} // namespace port

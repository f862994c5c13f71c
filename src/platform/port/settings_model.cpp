// settings_model.cpp — the settings' defaults, names and the merge of two games' changes.
#include "platform/port/settings_model.h"

#include <cstddef>
#include <cstring>

namespace {

// Supplies the default settings record, the text names of its enum values, and the comparison and
// merge that a save relies on. The name tables are indexed by enum value, so each follows the
// order of its enum in settings_model.h; settings_text.cpp writes these names and finds values by
// searching for them. settings_file.cpp starts from the defaults, merges its record with the one
// just read, and rewrites a good file only when the comparison finds a difference. No state is
// kept here: the functions work on their arguments and constant tables.
const char* const pictureNames[] = {"sharp", "integer", "square"};
const char* const keyNames[] = {"none",     "space",   "lshift",   "rshift",     "esc",
                                "enter",    "up",      "down",     "left",       "right",
                                "y",        "n",       "alt",      "options",    "pause",
                                "training", "picture", "vga_look", "fullscreen", "screenshot"};
const char* const actionNames[] = {"strike_left", "guard",      "strike_right", "effects",
                                   "options",     "pause",      "training",     "picture",
                                   "vga_look",    "fullscreen", "screenshot"};
const char* const levelNames[] = {"keys", "frames"};
const char* const inputNames[] = {"a",
                                  "b",
                                  "x",
                                  "y",
                                  "back",
                                  "start",
                                  "leftshoulder",
                                  "rightshoulder",
                                  "lefttrigger",
                                  "righttrigger",
                                  "dpup",
                                  "dpdown",
                                  "dpleft",
                                  "dpright",
                                  "stickup",
                                  "stickdown",
                                  "stickleft",
                                  "stickright"};
// These assertions catch a missing or extra name, but not two in the wrong order, which would
// compile and give each value the other's name in the file.
static_assert(sizeof pictureNames / sizeof *pictureNames == size_t(port::PictureMode::Count),
              "picture names");
static_assert(sizeof keyNames / sizeof *keyNames == size_t(port::PadKey::Count), "key names");
static_assert(sizeof inputNames / sizeof *inputNames == port::PadInputCount, "input names");
static_assert(sizeof actionNames / sizeof *actionNames == size_t(port::ActionCount), "actions");
static_assert(sizeof levelNames / sizeof *levelNames == size_t(port::TrainingLevel::Count),
              "training levels");
// Byte fields only, so two settings compare with memcmp.
static_assert(sizeof(port::Settings) ==
                  4 + 2 * port::PadInputCount + port::ActionCount * port::BindingsPerAction + 5,
              "no padding");

// The keys as the game came, by HID usage: Left Shift, Space, Right Shift, both Alts, F1,
// Pause, F9, F10, F8, F11, F12 and Print Screen.
constexpr uint8_t DefaultKeys[port::ActionCount][port::BindingsPerAction] = {
    {0xE1, 0}, {0x2C, 0}, {0xE5, 0}, {0xE2, 0xE6}, {0x3A, 0},   {0x48, 0},
    {0x42, 0}, {0x43, 0}, {0x41, 0}, {0x44, 0},    {0x45, 0x46}};

// Three-way choice for one value, where this game's change wins if both changed. With base 100 and
// theirs 40, mine 100 gives 40, while mine 70 gives 70.
template <typename T> T mergeOne(T base, T mine, T theirs) {
    return mine != base ? mine : theirs;
}

} // namespace

namespace port {

Settings defaultSettings() {
    Settings s{};
    s.picture = PictureMode::Sharp43;
    s.vgaLook = false;
    s.fullscreen = false;
    s.pauseOnFocusLoss = true;
    // Clears both tables first, so an input not assigned below, such as PadX, presses nothing.
    for (int i = 0; i < PadInputCount; ++i)
        s.fightPad[i] = s.menuPad[i] = PadKey::None;
    // A fight: the shoulders and triggers strike, the south button guards.
    s.fightPad[PadA] = PadKey::Space;
    s.fightPad[PadLeftShoulder] = s.fightPad[PadLeftTrigger] = PadKey::LeftShift;
    s.fightPad[PadRightShoulder] = s.fightPad[PadRightTrigger] = PadKey::RightShift;
    s.fightPad[PadBack] = s.menuPad[PadBack] = PadKey::Esc;
    s.fightPad[PadStart] = s.menuPad[PadStart] = PadKey::Enter;
    // Everywhere else: move with the d-pad or the stick, choose with the south button, answer
    // "y" with the north button and "n" with the east one.
    s.menuPad[PadA] = PadKey::Enter;
    s.menuPad[PadY] = PadKey::Y;
    s.menuPad[PadB] = PadKey::N;
    // Must keep the order of the PadDpad and PadStick enumerators, which run up, down, left, right
    // without gaps. For i = 2, PadDpadUp + 2 is PadDpadLeft and PadStickUp + 2 is PadStickLeft,
    // and both get Left.
    PadKey directions[4] = {PadKey::Up, PadKey::Down, PadKey::Left, PadKey::Right};
    for (int i = 0; i < 4; ++i) {
        s.menuPad[PadDpadUp + i] = s.menuPad[PadStickUp + i] = directions[i];
        s.fightPad[PadDpadUp + i] = s.fightPad[PadStickUp + i] = directions[i];
    }
    std::memcpy(s.keys, DefaultKeys, sizeof s.keys);
    s.guardToggle = false;
    s.volume = MaxVolume;
    s.mute = false;
    s.training = false;
    s.trainingLevel = TrainingLevel::Frames;
    return s;
}

bool sameSettings(const Settings& a, const Settings& b) {
    // Comparing raw bytes works only while the record has no padding, which the size assertion
    // above guards: 4 + 36 + 22 + 5 = 67 bytes. A new field has to be counted there too.
    return std::memcmp(&a, &b, sizeof(Settings)) == 0;
}

Settings mergeSettings(const Settings& base, const Settings& mine, const Settings& theirs) {
    // Starts uninitialized, so every field of Settings needs its own assignment below; one left
    // out would carry an indeterminate value into the file.
    Settings out;
    out.picture = mergeOne(base.picture, mine.picture, theirs.picture);
    out.vgaLook = mergeOne(base.vgaLook, mine.vgaLook, theirs.vgaLook);
    out.fullscreen = mergeOne(base.fullscreen, mine.fullscreen, theirs.fullscreen);
    out.pauseOnFocusLoss =
        mergeOne(base.pauseOnFocusLoss, mine.pauseOnFocusLoss, theirs.pauseOnFocusLoss);
    for (int i = 0; i < PadInputCount; ++i) {
        out.fightPad[i] = mergeOne(base.fightPad[i], mine.fightPad[i], theirs.fightPad[i]);
        out.menuPad[i] = mergeOne(base.menuPad[i], mine.menuPad[i], theirs.menuPad[i]);
    }
    // An action's keys go together: a swap changed two of them as one choice.
    for (int a = 0; a < ActionCount; ++a) {
        // Both slots are compared and copied as one unit. If base is {0xE1, 0}, mine {0x2C, 0} and
        // theirs {0xE1, 0x04}, the result is {0x2C, 0}, not a mix of the two choices.
        bool mineChanged = std::memcmp(mine.keys[a], base.keys[a], sizeof mine.keys[a]) != 0;
        std::memcpy(out.keys[a], mineChanged ? mine.keys[a] : theirs.keys[a], sizeof out.keys[a]);
    }
    out.guardToggle = mergeOne(base.guardToggle, mine.guardToggle, theirs.guardToggle);
    out.volume = mergeOne(base.volume, mine.volume, theirs.volume);
    out.mute = mergeOne(base.mute, mine.mute, theirs.mute);
    out.training = mergeOne(base.training, mine.training, theirs.training);
    out.trainingLevel = mergeOne(base.trainingLevel, mine.trainingLevel, theirs.trainingLevel);
    return out;
}

const char* padKeyName(PadKey key) {
    // An out-of-range key reads as "none", a name the parser accepts.
    return key < PadKey::Count ? keyNames[int(key)] : "none";
}

const char* padInputName(PadInput input) {
    return input < PadInputCount ? inputNames[input] : "";
}

const char* pictureModeName(PictureMode mode) {
    // The remainder keeps the index inside the table: a mode equal to Count, 3, gives 3 % 3 = 0,
    // "sharp".
    return pictureNames[int(mode) % int(PictureMode::Count)];
}

const char* actionName(Action action) {
    return action < Action::Count ? actionNames[int(action)] : "";
}

const char* trainingLevelName(TrainingLevel level) {
    return levelNames[int(level) % int(TrainingLevel::Count)];
}

} // namespace port

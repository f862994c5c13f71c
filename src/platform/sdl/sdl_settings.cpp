// sdl_settings.cpp — reading and writing shiftfight.ini.
//
// The file is small and plain: "[section]" lines, "name = value" lines, "#" comments. Anything
// else (a line that is neither, an unknown name, a value out of range, a file too long to be
// ours) makes the file malformed: it is then kept as shiftfight.ini.bad, reported once on
// standard error, and replaced by the defaults. Names left out keep their defaults.
#include "platform/sdl/sdl_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/host_folders.h"

namespace {

// Bounds both directions: a longer file is refused by parseSettings, and writeFile formats into a
// buffer of this size.
constexpr size_t MaxFileBytes = 16384;
// Counts the terminating NUL, so the longest line accepted has 255 characters.
constexpr size_t MaxLine = 256;
constexpr size_t MaxPath = 4096;

// A name's position is its PictureMode value: setValue casts the index found here, and
// formatSettings indexes with the mode. Reordering the names would change what existing files
// mean.
const char* const pictureNames[] = {"sharp", "integer", "square"};
// Indexed by PadKey, in the enum's order; "none" is how a file leaves a button without a key.
const char* const keyNames[] = {"none", "space", "lshift", "rshift", "esc", "enter", "up",
                                "down", "left",  "right",  "y",      "n",   "alt"};
// Indexed by PadInput, which is also the index into fightPad and menuPad.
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
// These catch an enumerator added without its name, but not two names swapped: the order has to be
// kept by hand.
static_assert(sizeof keyNames / sizeof *keyNames == size_t(sdl::PadKey::Count), "key names");
static_assert(sizeof inputNames / sizeof *inputNames == sdl::PadInputCount, "input names");
// Byte fields only, so two settings compare with memcmp.
static_assert(sizeof(sdl::Settings) == 3 + 2 * sdl::PadInputCount, "no padding");

enum class Section { None, Window, PadFight, PadMenu };

// The settings in use beside those last read or written, so that saveSettings can tell whether the
// file needs writing.
struct Store {
    sdl::Settings current;
    sdl::Settings written; // what the file holds now
    // While this is false a save goes ahead even when current equals written, which is how the
    // defaults get written over a bad file.
    bool fileCurrent;      // written is what the file holds (false: no file, or a bad one)
    bool loaded;
    // Set after the first failed write, to keep later failures from being reported again.
    bool writeFailed;
    char path[MaxPath];
    bool pathChosen;
};

Store store;

// Works the path out on the first call and remembers the result, failure included. An empty path
// means there is nowhere to keep the file, and both loading and saving then leave the disk alone.
bool choosePath() {
    if (store.pathChosen)
        return store.path[0] != 0;
    store.pathChosen = true;
    std::string folder = host::xdgFolder("XDG_CONFIG_HOME", ".config");
    // Stays -1 when no folder is found, so that case and a path too long to fit share the test
    // below.
    int n = -1;
    if (!folder.empty())
        n = std::snprintf(store.path, sizeof store.path, "%s/shiftfight.ini", folder.c_str());
    if (n < 0 || size_t(n) >= sizeof store.path)
        store.path[0] = 0; // nowhere to keep them: the defaults, not saved
    return store.path[0] != 0;
}

// Makes every folder above the file.
bool makeParents(const char* path) {
    std::string folder = path;
    // A bare file name has no slash and needs no folder made.
    size_t slash = folder.rfind('/');
    return slash == std::string::npos || host::makeFolders(folder.substr(0, slash));
}

// Replaces the file in one step: the text goes to a ".new" file in the same folder, which is then
// renamed over the old one. A failure on the way returns false and leaves the old file as it was.
bool writeFile(const char* path, const sdl::Settings& settings) {
    char text[MaxFileBytes];
    size_t length = sdl::formatSettings(settings, text, sizeof text);
    char temporary[MaxPath + 8];
    std::snprintf(temporary, sizeof temporary, "%s.new", path);
    // A length of 0 means the text did not fit its buffer; nothing has been touched on disk at
    // this point.
    if (length == 0 || !makeParents(path))
        return false;
    FILE* f = std::fopen(temporary, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text, 1, length, f) == length;
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, since buffered bytes may reach the disk only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary, path) != 0) {
        std::remove(temporary);
        return false;
    }
    return true;
}

// Returns the index, which callers cast to the enum, or -1. The match is exact, case included.
int findName(const char* const* names, int count, const char* name) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(names[i], name) == 0)
            return i;
    }
    return -1;
}

// Leaves out untouched when the value is neither, so the caller can report it.
bool parseYesNo(const char* value, bool& out) {
    if (std::strcmp(value, "yes") == 0 || std::strcmp(value, "true") == 0 ||
        std::strcmp(value, "1") == 0) {
        out = true;
        return true;
    }
    if (std::strcmp(value, "no") == 0 || std::strcmp(value, "false") == 0 ||
        std::strcmp(value, "0") == 0) {
        out = false;
        return true;
    }
    return false;
}

// Trims in place: the end is cut by writing a NUL into the buffer, and the result points inside
// it. Dropping '\r' lets files with CRLF line ends be read.
char* trim(char* s) {
    while (*s == ' ' || *s == '\t')
        ++s;
    size_t n = std::strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r'))
        s[--n] = 0;
    return s;
}

// One "name = value" line of a section. Returns the problem, or nullptr.
const char* setValue(Section section, const char* name, const char* value, sdl::Settings& out) {
    switch (section) {
    case Section::None:
        return "a setting before any [section]";
    case Section::Window:
        if (std::strcmp(name, "picture") == 0) {
            int mode = findName(pictureNames, 3, value);
            if (mode < 0)
                return "picture is sharp, integer or square";
            out.picture = sdl::PictureMode(mode);
            return nullptr;
        }
        if (std::strcmp(name, "fullscreen") == 0)
            return parseYesNo(value, out.fullscreen) ? nullptr : "fullscreen is yes or no";
        if (std::strcmp(name, "pause_on_focus_loss") == 0) {
            return parseYesNo(value, out.pauseOnFocusLoss) ? nullptr
                                                           : "pause_on_focus_loss is yes or no";
        }
        return "not a setting of [window]";
    case Section::PadFight:
    case Section::PadMenu: {
        // The name picks the table entry and the value the key. An empty value matches no key
        // name, so clearing a button takes "none". When a name comes twice, the later line wins.
        int input = findName(inputNames, sdl::PadInputCount, name);
        if (input < 0)
            return "not a pad button";
        int key = findName(keyNames, int(sdl::PadKey::Count), value);
        if (key < 0)
            return "not a key a pad button can press";
        (section == Section::PadFight ? out.fightPad : out.menuPad)[input] = sdl::PadKey(key);
        return nullptr;
    }
    }
    return "not a setting";
}

} // namespace

namespace sdl {

// Starts with no button pressing a key, then fills in the two tables, so an input not named below
// stays at None.
Settings defaultSettings() {
    Settings s{};
    s.picture = PictureMode::Sharp43;
    s.fullscreen = false;
    s.pauseOnFocusLoss = true;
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
    PadKey directions[4] = {PadKey::Up, PadKey::Down, PadKey::Left, PadKey::Right};
    // Relies on the d-pad and the stick each having their four inputs side by side in the order
    // up, down, left, right: with i = 2, PadDpadUp + 2 is the left one and gets PadKey::Left.
    for (int i = 0; i < 4; ++i) {
        s.menuPad[PadDpadUp + i] = s.menuPad[PadStickUp + i] = directions[i];
        s.fightPad[PadDpadUp + i] = s.fightPad[PadStickUp + i] = directions[i];
    }
    return s;
}

// The reference is to the live record: a change through it takes effect at once but reaches the
// file only with saveSettings.
Settings& settings() {
    return store.current;
}

const char* padKeyName(PadKey key) {
    return key < PadKey::Count ? keyNames[int(key)] : "none";
}
const char* padInputName(PadInput input) {
    return input < PadInputCount ? inputNames[input] : "";
}

// Goes through the text line by line and stops at the first problem, which it describes with its
// line number. On success problem is left unwritten.
bool parseSettings(const char* text, size_t length, Settings& out, char* problem,
                   size_t problemSize) {
    // Starting from the defaults is what gives a name left out of the file its default value.
    out = defaultSettings();
    if (length > MaxFileBytes) {
        std::snprintf(problem, problemSize, "longer than %zu bytes", MaxFileBytes);
        return false;
    }
    Section section = Section::None;
    size_t at = 0;
    for (int number = 1; at < length; ++number) {
        // The last line may lack its newline: end then stops at length, and at moves past it,
        // which ends the loop.
        size_t end = at;
        while (end < length && text[end] != '\n')
            ++end;
        if (end - at >= MaxLine) {
            std::snprintf(problem, problemSize, "line %d: longer than %zu characters", number,
                          MaxLine - 1);
            return false;
        }
        char buffer[MaxLine];
        std::memcpy(buffer, text + at, end - at);
        buffer[end - at] = 0;
        // strlen stops at the first NUL, so a shorter result than the bytes copied means the line
        // holds one. Without this check the rest of the line would be ignored silently.
        bool hasNul = std::strlen(buffer) != end - at;
        at = end + 1;
        if (hasNul) {
            std::snprintf(problem, problemSize, "line %d: a NUL byte", number);
            out = defaultSettings();
            return false;
        }
        char* line = trim(buffer);
        const char* why = nullptr;
        if (line[0] == 0 || line[0] == '#' || line[0] == ';') {
            continue;
        } else if (line[0] == '[') {
            size_t n = std::strlen(line);
            // A lone "[" fails here as well, since its last character is the bracket itself.
            if (line[n - 1] != ']') {
                why = "a section name without its ]";
            } else {
                line[n - 1] = 0;
                // Spaces inside the brackets are allowed: "[ window ]" names the same section as
                // "[window]".
                char* name = trim(line + 1);
                if (std::strcmp(name, "window") == 0) {
                    section = Section::Window;
                } else if (std::strcmp(name, "pad.fight") == 0) {
                    section = Section::PadFight;
                } else if (std::strcmp(name, "pad.menu") == 0) {
                    section = Section::PadMenu;
                } else {
                    why = "not a section of shiftfight.ini";
                }
            }
        } else {
            // Splits at the first '=', so further ones belong to the value. A '#' after a value is
            // part of it too: "picture = sharp # x" is refused.
            char* equals = std::strchr(line, '=');
            if (!equals) {
                why = "neither a [section] nor name = value";
            } else {
                *equals = 0;
                why = setValue(section, trim(line), trim(equals + 1), out);
            }
        }
        if (why) {
            std::snprintf(problem, problemSize, "line %d: %s", number, why);
            // Lines before the bad one have already been stored in out; this drops them, so a file
            // is not taken in part.
            out = defaultSettings();
            return false;
        }
    }
    return true;
}

// Returns the length of the text without its NUL, or 0 when it does not fit. What it writes is
// meant to be read back by parseSettings.
size_t formatSettings(const Settings& s, char* buffer, size_t size) {
    size_t used = 0;
    // Each format takes exactly two strings, which is why lines needing fewer pass "".
    auto put = [&](const char* format, const char* a, const char* b) {
        if (used >= size)
            return;
        int n = std::snprintf(buffer + used, size - used, format, a, b);
        // snprintf returns the length it wanted, even when it cut the text. With size 100 and used
        // 90, a 20-character line makes used 110, and the calls after it do nothing.
        used = n < 0 ? size : used + size_t(n);
    };
    put("%s%s", "# shiftfight settings: the game writes this file whenever one changes.\n", "");
    put("%s%s", "[window]\n", "");
    // The remainder keeps the index within the three names: a mode of 3 would be written as
    // "sharp".
    put("picture = %s%s\n", pictureNames[int(s.picture) % 3], "");
    put("fullscreen = %s%s\n", s.fullscreen ? "yes" : "no", "");
    put("pause_on_focus_loss = %s%s\n", s.pauseOnFocusLoss ? "yes" : "no", "");
    put("%s%s",
        "\n# What each pad button presses: none, space, lshift, rshift, esc, enter, up, down,\n"
        "# left, right, y, n or alt. [pad.fight] holds while a fight runs, [pad.menu]\n"
        "# everywhere else.\n",
        "");
    for (int table = 0; table < 2; ++table) {
        put("%s%s", table == 0 ? "[pad.fight]\n" : "\n[pad.menu]\n", "");
        const PadKey* keys = table == 0 ? s.fightPad : s.menuPad;
        for (int i = 0; i < PadInputCount; ++i)
            put("%s = %s\n", inputNames[i], padKeyName(keys[i]));
    }
    // Equal to size is already too long, because the terminating NUL took the last character's
    // place.
    if (used >= size)
        return 0;
    return used;
}

void useSettingsFile(const char* path) {
    // Clears loaded as well, so the next loadSettings reads again, from the new path.
    store = Store{};
    std::snprintf(store.path, sizeof store.path, "%s", path);
    store.pathChosen = true;
}

void loadSettings() {
    if (store.loaded)
        return;
    // Set before anything can fail, so a missing or bad file is not tried again on the next call.
    store.loaded = true;
    store.current = store.written = defaultSettings();
    if (!choosePath())
        return;
    FILE* f = std::fopen(store.path, "rb");
    if (!f)
        return; // no file yet: the defaults, written when one changes
    // One byte more than the limit: a file that is too long fills it, and parseSettings sees 16385
    // bytes and refuses it instead of reading a cut-off text.
    static char text[MaxFileBytes + 1];
    size_t length = std::fread(text, 1, sizeof text, f);
    std::fclose(f);
    char problem[160];
    // Tested over the whole file first, so that a binary file is reported as such and not by some
    // line number.
    bool ok = std::memchr(text, 0, length) == nullptr;
    if (!ok) {
        std::snprintf(problem, sizeof problem, "not a text file");
    } else {
        ok = parseSettings(text, length, store.current, problem, sizeof problem);
    }
    if (ok) {
        store.written = store.current;
        store.fileCurrent = true;
        return;
    }
    char kept[MaxPath + 8];
    std::snprintf(kept, sizeof kept, "%s.bad", store.path);
    // The bad file has to move aside before saveSettings below writes the defaults to the same
    // path. An earlier .bad file is replaced.
    bool moved = std::rename(store.path, kept) == 0;
    std::fprintf(stderr, "shiftfight: %s: %s; %s, and the defaults are used\n", store.path, problem,
                 moved ? "kept as shiftfight.ini.bad" : "it could not be kept");
    store.current = defaultSettings();
    // Writes although current equals written, because fileCurrent is still false.
    saveSettings();
}

void saveSettings() {
    // memcmp is enough since the record has no padding. Setting a value and changing it back
    // leaves nothing to write.
    bool same =
        store.fileCurrent && std::memcmp(&store.current, &store.written, sizeof(Settings)) == 0;
    if (!choosePath() || same)
        return;
    // written follows only after success, so once a write has failed, the next call tries again.
    if (writeFile(store.path, store.current)) {
        store.written = store.current;
        store.fileCurrent = true;
        return;
    }
    if (!store.writeFailed)
        std::fprintf(stderr, "shiftfight: cannot write the settings to %s\n", store.path);
    store.writeFailed = true;
}

} // namespace sdl

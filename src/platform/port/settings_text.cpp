// settings_text.cpp — parsing and writing shiftfight.ini's text, line by line in fixed buffers.
#include "platform/port/settings_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/port/places.h"

namespace {

// Turns the text of shiftfight.ini into a Settings record and back, without touching the file
// itself. Parsing starts from the defaults, cuts the text into lines, and lets section headers
// choose which group the following name = value lines belong to; helpers return nullptr for
// success or a fixed message, to which the parser adds the line number. It is all or nothing: a
// single bad line puts the whole record back to the defaults. Writing emits every setting under
// the same names and sections, so both directions have to change together when a setting is added.
constexpr size_t MaxLine = 256;

enum class Section { None, Window, PadFight, PadMenu, Keys, Options };

// The value whose name is name, among count values named by nameOf; -1 for none.
template <typename T> int findName(const char* (*nameOf)(T), int count, const char* name) {
    // Relies on the enum's values running from 0 to count - 1, as each index is cast to T. The
    // comparison is case-sensitive, so "Sharp" does not match "sharp".
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(nameOf(T(i)), name) == 0)
            return i;
    }
    return -1;
}

// Accepts lower-case words or a digit, and leaves out untouched when the value is none of them.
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

// Trims in place and returns a pointer into the same buffer. Dropping a trailing '\r' lets files
// with CRLF line ends parse; a line of blanks becomes the empty string.
char* trim(char* s) {
    while (*s == ' ' || *s == '\t')
        ++s;
    size_t n = std::strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r'))
        s[--n] = 0;
    return s;
}

// "ShiftLeft", "ShiftLeft KeyJ" or "none": an action's keys by their places.
const char* parseKeys(const char* value, uint8_t (&keys)[port::BindingsPerAction]) {
    // Collected apart from keys, so a bad word leaves the action's old binding alone. Unfilled
    // slots stay 0, which means no key: "none" or an empty value gives {0, 0}.
    uint8_t got[port::BindingsPerAction] = {};
    int count = 0;
    char word[32];
    for (const char* at = value; *at;) {
        while (*at == ' ' || *at == ',')
            ++at;
        size_t n = 0;
        while (at[n] && at[n] != ' ' && at[n] != ',')
            ++n;
        // Reached when only separators were left, as in a value ending with a comma.
        if (n == 0)
            break;
        // Leaves room for the terminator: a word may have at most 31 characters.
        if (n >= sizeof word)
            return "not a key's place";
        std::memcpy(word, at, n);
        word[n] = 0;
        at += n;
        if (std::strcmp(word, "none") == 0)
            continue;
        uint8_t usage = port::usageOfCode(word);
        if (usage == 0)
            return "not a key's place";
        // Checked before storing, so a third key is refused instead of being written past the end
        // of got.
        if (count == port::BindingsPerAction)
            return "at most two keys an action";
        got[count++] = usage;
    }
    std::memcpy(keys, got, sizeof keys);
    return nullptr;
}

const char* parsePercent(const char* value, uint8_t& out) {
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    // Refuses an empty value, trailing text such as "50%", and numbers out of range. The range has
    // to be tested before the cast: 300 would become 44 in a uint8_t. A number too large for long
    // is clamped by strtol and fails here as well.
    if (end == value || *end != 0 || n < 0 || n > port::MaxVolume)
        return "volume is 0 to 100";
    out = uint8_t(n);
    return nullptr;
}

const char* setOption(const char* name, const char* value, port::Settings& out) {
    if (std::strcmp(name, "volume") == 0)
        return parsePercent(value, out.volume);
    if (std::strcmp(name, "mute") == 0)
        return parseYesNo(value, out.mute) ? nullptr : "mute is yes or no";
    if (std::strcmp(name, "guard_toggle") == 0)
        return parseYesNo(value, out.guardToggle) ? nullptr : "guard_toggle is yes or no";
    if (std::strcmp(name, "training") == 0)
        return parseYesNo(value, out.training) ? nullptr : "training is yes or no";
    if (std::strcmp(name, "training_level") == 0) {
        int level = findName(port::trainingLevelName, int(port::TrainingLevel::Count), value);
        if (level < 0)
            return "training_level is keys or frames";
        out.trainingLevel = port::TrainingLevel(level);
        return nullptr;
    }
    return "not a setting of [options]";
}

// One "name = value" line of a section. Returns the problem, or nullptr.
const char* setValue(Section section, const char* name, const char* value, port::Settings& out) {
    // Values go straight into the caller's record, so a name given twice keeps its last value.
    switch (section) {
    case Section::None:
        return "a setting before any [section]";
    case Section::Window:
        if (std::strcmp(name, "picture") == 0) {
            int mode = findName(port::pictureModeName, int(port::PictureMode::Count), value);
            if (mode < 0)
                return "picture is sharp, integer or square";
            out.picture = port::PictureMode(mode);
            return nullptr;
        }
        if (std::strcmp(name, "vga_look") == 0)
            return parseYesNo(value, out.vgaLook) ? nullptr : "vga_look is yes or no";
        if (std::strcmp(name, "fullscreen") == 0)
            return parseYesNo(value, out.fullscreen) ? nullptr : "fullscreen is yes or no";
        if (std::strcmp(name, "pause_on_focus_loss") == 0) {
            return parseYesNo(value, out.pauseOnFocusLoss) ? nullptr
                                                           : "pause_on_focus_loss is yes or no";
        }
        return "not a setting of [window]";
    case Section::Keys: {
        int action = findName(port::actionName, port::ActionCount, name);
        if (action < 0)
            return "not an action of [keys]";
        return parseKeys(value, out.keys[action]);
    }
    case Section::Options:
        return setOption(name, value, out);
    case Section::PadFight:
    case Section::PadMenu: {
        int input = findName(port::padInputName, port::PadInputCount, name);
        if (input < 0)
            return "not a pad button";
        int key = findName(port::padKeyName, int(port::PadKey::Count), value);
        if (key < 0)
            return "not a key a pad button can press";
        (section == Section::PadFight ? out.fightPad : out.menuPad)[input] = port::PadKey(key);
        return nullptr;
    }
    }
    return "not a setting";
}

// A "[name]" line (without its brackets checked yet): the section, or the problem.
const char* sectionOf(char* line, Section& section) {
    // The caller passes only lines that begin with '[', so n is at least 1 and line[n - 1] exists.
    // A lone "[" fails the bracket test. Blanks inside the brackets are allowed, and a section may
    // appear more than once.
    size_t n = std::strlen(line);
    if (line[n - 1] != ']')
        return "a section name without its ]";
    line[n - 1] = 0;
    char* name = trim(line + 1);
    if (std::strcmp(name, "window") == 0) {
        section = Section::Window;
    } else if (std::strcmp(name, "pad.fight") == 0) {
        section = Section::PadFight;
    } else if (std::strcmp(name, "pad.menu") == 0) {
        section = Section::PadMenu;
    } else if (std::strcmp(name, "keys") == 0) {
        section = Section::Keys;
    } else if (std::strcmp(name, "options") == 0) {
        section = Section::Options;
    } else {
        return "not a section of shiftfight.ini";
    }
    return nullptr;
}

// A key's code when one place holds two bindings; nullptr when none does.
const char* keyBoundTwice(const port::Settings& s) {
    // Views the table as one flat row of 22 slots, so a repeat is found within an action as well
    // as between two. Empty slots hold 0 and are skipped, since many actions may lack a second
    // key.
    const uint8_t* all = &s.keys[0][0];
    constexpr int Count = port::ActionCount * port::BindingsPerAction;
    for (int i = 0; i < Count; ++i) {
        for (int j = i + 1; all[i] && j < Count; ++j) {
            if (all[i] == all[j])
                return port::codeOfUsage(all[i]);
        }
    }
    return nullptr;
}

} // namespace

namespace port {

bool parseSettings(const char* text, size_t length, Settings& out, char* problem,
                   size_t problemSize) {
    // A setting the text does not mention keeps its default, so a file lacking some names still
    // loads.
    out = defaultSettings();
    if (length > MaxSettingsBytes) {
        std::snprintf(problem, problemSize, "longer than %zu bytes", MaxSettingsBytes);
        return false;
    }
    Section section = Section::None;
    size_t at = 0;
    for (int number = 1; at < length; ++number) {
        size_t end = at;
        while (end < length && text[end] != '\n')
            ++end;
        // Tested before the copy, because the buffer holds 255 characters and a terminator. The
        // length counts a '\r' but not the '\n'.
        if (end - at >= MaxLine) {
            std::snprintf(problem, problemSize, "line %d: longer than %zu characters", number,
                          MaxLine - 1);
            out = defaultSettings();
            return false;
        }
        char buffer[MaxLine];
        std::memcpy(buffer, text + at, end - at);
        buffer[end - at] = 0;
        // strlen stops at the first NUL, so a shorter result means one is embedded. Without this
        // test the rest of such a line would be silently ignored.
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
            // The loop still advances number, so blank and comment lines count in reported
            // positions.
            continue;
        } else if (line[0] == '[') {
            why = sectionOf(line, section);
        } else {
            // Splits at the first '='. "volume = 40" becomes "volume " and " 40", each trimmed
            // before use. A comment after a value is not removed, so "mute = yes ; loud" is
            // refused.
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
            // Earlier lines have already written into out, so it is reset rather than left half
            // filled.
            out = defaultSettings();
            return false;
        }
    }
    // Waits until all lines are read, because a swap passes through a clash: "strike_left = Space"
    // collides with guard's default until guard's own line moves it. A file holding only the first
    // of those lines is therefore refused.
    if (const char* twice = keyBoundTwice(out)) {
        std::snprintf(problem, problemSize, "[keys]: %s is bound to two actions", twice);
        out = defaultSettings();
        return false;
    }
    return true;
}

size_t formatSettings(const Settings& s, char* buffer, size_t size) {
    size_t used = 0;
    // Appends one piece; each format needs exactly two %s, hence the empty fillers. snprintf
    // returns the length it wanted, so a piece that is cut off pushes used to size or beyond, and
    // later calls do nothing. With 20 bytes left, a 27-character piece moves used from 80 to 107
    // in a 100-byte buffer.
    auto put = [&](const char* format, const char* a, const char* b) {
        if (used >= size)
            return;
        int n = std::snprintf(buffer + used, size - used, format, a, b);
        used = n < 0 ? size : used + size_t(n);
    };
    put("%s%s", "# shiftfight settings: the game writes this file whenever one changes.\n", "");
    put("%s%s", "[window]\n", "");
    put("picture = %s%s\n", pictureModeName(s.picture), "");
    put("vga_look = %s%s\n", s.vgaLook ? "yes" : "no", "");
    put("fullscreen = %s%s\n", s.fullscreen ? "yes" : "no", "");
    put("pause_on_focus_loss = %s%s\n", s.pauseOnFocusLoss ? "yes" : "no", "");
    char volume[8];
    std::snprintf(volume, sizeof volume, "%d", s.volume);
    put("\n[options]\nvolume = %s\nmute = %s\n", volume, s.mute ? "yes" : "no");
    put("guard_toggle = %s%s\n", s.guardToggle ? "yes" : "no", "");
    put("training = %s\ntraining_level = %s\n", s.training ? "yes" : "no",
        trainingLevelName(s.trainingLevel));
    put("%s%s",
        "\n# Each action's keys, one or two, by their place on the board (the names of\n"
        "# KeyboardEvent.code: ShiftLeft, Space, KeyJ, F1...), or none.\n[keys]\n",
        "");
    for (int a = 0; a < ActionCount; ++a) {
        // A nullptr from codeOfUsage stands for an empty slot. If only the second slot is filled,
        // the line reads "none" and then the key, which parseKeys puts in the first slot.
        const char* first = codeOfUsage(s.keys[a][0]);
        const char* second = codeOfUsage(s.keys[a][1]);
        char both[48];
        std::snprintf(both, sizeof both, "%s%s%s", first ? first : "none", second ? " " : "",
                      second ? second : "");
        put("%s = %s\n", actionName(Action(a)), both);
    }
    put("%s%s",
        "\n# What each pad button presses: none, space, lshift, rshift, esc, enter, up, down,\n"
        "# left, right, y, n, alt, or the port's options, pause, training, picture,\n"
        "# vga_look, fullscreen or screenshot. [pad.fight] holds while a fight runs, [pad.menu]\n"
        "# everywhere else.\n",
        "");
    for (int table = 0; table < 2; ++table) {
        put("%s%s", table == 0 ? "[pad.fight]\n" : "\n[pad.menu]\n", "");
        const PadKey* keys = table == 0 ? s.fightPad : s.menuPad;
        for (int i = 0; i < PadInputCount; ++i)
            put("%s = %s\n", padInputName(PadInput(i)), padKeyName(keys[i]));
    }
    // Even used == size means the terminator displaced the last character. Returning 0 lets
    // writeFile in settings_file.cpp give up instead of saving a cut-off file; otherwise the
    // length excludes the terminator.
    if (used >= size)
        return 0;
    return used;
}

} // namespace port

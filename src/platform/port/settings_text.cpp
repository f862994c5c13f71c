// settings_text.cpp — parsing and writing shiftfight.ini's text, line by line in fixed buffers.
#include "platform/port/settings_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t MaxLine = 256;

enum class Section { None, Window, PadFight, PadMenu };

// The value whose name is name, among count values named by nameOf; -1 for none.
template <typename T> int findName(const char* (*nameOf)(T), int count, const char* name) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(nameOf(T(i)), name) == 0)
            return i;
    }
    return -1;
}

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

char* trim(char* s) {
    while (*s == ' ' || *s == '\t')
        ++s;
    size_t n = std::strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r'))
        s[--n] = 0;
    return s;
}

// One "name = value" line of a section. Returns the problem, or nullptr.
const char* setValue(Section section, const char* name, const char* value, port::Settings& out) {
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
    } else {
        return "not a section of shiftfight.ini";
    }
    return nullptr;
}

} // namespace

namespace port {

bool parseSettings(const char* text, size_t length, Settings& out, char* problem,
                   size_t problemSize) {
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
        if (end - at >= MaxLine) {
            std::snprintf(problem, problemSize, "line %d: longer than %zu characters", number,
                          MaxLine - 1);
            out = defaultSettings();
            return false;
        }
        char buffer[MaxLine];
        std::memcpy(buffer, text + at, end - at);
        buffer[end - at] = 0;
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
            why = sectionOf(line, section);
        } else {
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
            out = defaultSettings();
            return false;
        }
    }
    return true;
}

size_t formatSettings(const Settings& s, char* buffer, size_t size) {
    size_t used = 0;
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
    put("%s%s",
        "\n# What each pad button presses: none, space, lshift, rshift, esc, enter, up, down,\n"
        "# left, right, y, n or alt. [pad.fight] holds while a fight runs, [pad.menu]\n"
        "# everywhere else.\n",
        "");
    for (int table = 0; table < 2; ++table) {
        put("%s%s", table == 0 ? "[pad.fight]\n" : "\n[pad.menu]\n", "");
        const PadKey* keys = table == 0 ? s.fightPad : s.menuPad;
        for (int i = 0; i < PadInputCount; ++i)
            put("%s = %s\n", padInputName(PadInput(i)), padKeyName(keys[i]));
    }
    if (used >= size)
        return 0;
    return used;
}

} // namespace port

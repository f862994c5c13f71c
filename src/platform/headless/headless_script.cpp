// headless_script.cpp — turns the runner's key script into keyboard controller bytes.
#include "platform/headless/headless_script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Turns key names and script text into scan code set 1 bytes, each with its time. parseKeyScript
// takes the text a line at a time, has parseMillis turn the first word into microseconds, and
// passes named keys to keyBytes, which looks them up with singleKey and writes make or break codes
// with sendKey. The events gather in a local list, which is sorted and appended to the caller's
// vector only once the whole script has parsed, so a bad line leaves that vector as it was.
// Nothing is remembered between calls.
struct NamedKey {
    const char* name;
    uint8_t code;
    bool grey; // sent behind an E0h prefix, as the grey keys of a PC keyboard are
};

// Names must be lower case here, because keyBytes folds its input before the lookup. Some keys
// share a code and differ only in the prefix: up sends E0h 48h, kp8 sends 48h alone.
const NamedKey namedKeys[] = {
    {"esc", 0x01, false},    {"backspace", 0x0E, false}, {"tab", 0x0F, false},
    {"enter", 0x1C, false},  {"ctrl", 0x1D, false},      {"lctrl", 0x1D, false},
    {"lshift", 0x2A, false}, {"shift", 0x2A, false},     {"rshift", 0x36, false},
    {"alt", 0x38, false},    {"lalt", 0x38, false},      {"ralt", 0x38, true},
    {"space", 0x39, false},  {"capslock", 0x3A, false},  {"minus", 0x0C, false},
    {"equals", 0x0D, false}, {"comma", 0x33, false},     {"period", 0x34, false},
    {"slash", 0x35, false},  {"up", 0x48, true},         {"down", 0x50, true},
    {"left", 0x4B, true},    {"right", 0x4D, true},      {"kp8", 0x48, false},
    {"kp2", 0x50, false},    {"kp4", 0x4B, false},       {"kp6", 0x4D, false},
    {"f1", 0x3B, false},     {"f2", 0x3C, false},        {"f3", 0x3D, false},
    {"f4", 0x3E, false},     {"f5", 0x3F, false},
};

// Scan codes of a to z.
const uint8_t letterCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool singleKey(const std::string& name, NamedKey& key) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        key = {"", letterCodes[name[0] - 'a'], false};
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // The digit row runs from 1 to 9 and then 0, so "1" gives 02h, "9" gives 0Ah and "0" needs
        // its own case, 0Bh.
        key = {"", uint8_t(name[0] == '0' ? 0x0B : 0x02 + (name[0] - '1')), false};
        return true;
    }
    for (const NamedKey& k : namedKeys) {
        if (name == k.name) {
            key = k;
            return true;
        }
    }
    return false;
}

void sendKey(const NamedKey& key, bool down, std::vector<uint8_t>& out) {
    if (key.grey)
        out.push_back(0xE0);
    // A release is the make code with bit 7 set, behind the same prefix: enter goes down as 1Ch
    // and up as 9Ch, and the grey up key is released as E0h C8h.
    out.push_back(down ? key.code : uint8_t(key.code | 0x80));
}

std::string lowerCase(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return s;
}

} // namespace

namespace headless {

bool parseMillis(const std::string& text, uint64_t& micros) {
    uint64_t whole = 0, fraction = 0;
    size_t i = 0;
    int digits = 0;
    const uint64_t maxWhole = MaxScriptMicros / 1000;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        whole = whole * 10 + uint64_t(text[i] - '0');
        if (whole > maxWhole)
            return false; // checked at every digit, so it never wraps
    }
    if (digits == 0)
        return false;
    if (i < text.size() && text[i] == '.') {
        int places = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++places) {
            if (places < 3)
                fraction = fraction * 10 + uint64_t(text[i] - '0');
        }
        // Pads the fraction to three places, so it counts microseconds: "1500.25" reads 25,
        // becomes 250 and gives 1500250.
        for (; places < 3; ++places)
            fraction *= 10;
    }
    micros = whole * 1000 + fraction;
    // Text left over after the number makes it fail. The limit is tested again because a fraction
    // can still pass it: 4611686018427387.905 has an allowed whole part but ends one microsecond
    // too high. micros is already written when this returns false.
    return i == text.size() && micros <= MaxScriptMicros;
}

// Appends to out, and only after every name was found, so a false return adds no bytes.
bool keyBytes(const std::string& rawName, bool down, std::vector<uint8_t>& out) {
    std::string name = lowerCase(rawName);
    size_t plus = name.find('+');
    if (plus == std::string::npos || name.size() == 1) {
        NamedKey key;
        if (!singleKey(name, key))
            return false;
        sendKey(key, down, out);
        return true;
    }
    // A combination: the modifier goes down first and comes up last.
    NamedKey modifier, key;
    // The split is at the first plus, so one modifier is the limit: "ctrl+alt+s" leaves "alt+s" as
    // the key, which singleKey does not know.
    if (!singleKey(name.substr(0, plus), modifier) || !singleKey(name.substr(plus + 1), key))
        return false;
    if (down) {
        sendKey(modifier, true, out);
        sendKey(key, true, out);
    } else {
        // The release mirrors the press: alt+s goes down as 38h 1Fh and comes up as 9Fh B8h, so
        // Alt is held for as long as S is.
        sendKey(key, false, out);
        sendKey(modifier, false, out);
    }
    return true;
}

bool parseKeyScript(const std::string& text, std::vector<ScriptByteAt>& out, std::string& error,
                    std::vector<std::string>* warnings) {
    std::istringstream lines(text);
    std::string line;
    int number = 0, previousLine = 0;
    uint64_t previous = 0;
    std::vector<ScriptByteAt> bytes;
    while (std::getline(lines, line)) {
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string ms, verb, key, extra;
        if (!(words >> ms))
            continue; // blank or comment
        uint64_t micros = 0;
        char* end = nullptr;
        // Exactly three words are wanted, so the read of a fourth has to fail.
        if (!parseMillis(ms, micros) || !(words >> verb >> key) || (words >> extra)) {
            error = "line " + std::to_string(number) +
                    ": expected \"MS down|up|type KEY\" with MS in milliseconds up to " +
                    std::to_string(MaxScriptMicros / 1000);
            return false;
        }
        if (micros < previous && warnings) {
            warnings->push_back("line " + std::to_string(number) + ": " + ms +
                                " ms comes before line " + std::to_string(previousLine) +
                                "'s time; the events are played in time order");
        }
        // previous holds the latest time so far, not that of the line just above: after 100 and
        // 50, a line at 70 is still compared with 100.
        if (micros >= previous) {
            previous = micros;
            previousLine = number;
        }
        std::vector<uint8_t> sent;
        bool ok = true;
        if (verb == "close" && key == "window") {
            // The window is closed at this moment (a session journal's end).
            bytes.push_back({micros, 0, true});
            continue;
        }
        if (verb == "down" || verb == "up") {
            ok = keyBytes(key, verb == "down", sent);
        } else if (verb == "type") {
            ok = keyBytes(key, true, sent) && keyBytes(key, false, sent);
        } else if (verb == "byte") {
            unsigned long v = std::strtoul(key.c_str(), &end, 16);
            // The whole word must be hex and fit a byte: "1C" gives 1Ch, while "1G" stops at the G
            // and "100" is too large.
            ok = !key.empty() && *end == 0 && v <= 0xFF;
            if (ok)
                sent.push_back(uint8_t(v));
        } else {
            error = "line " + std::to_string(number) + ": unknown event \"" + verb + "\"";
            return false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": unknown key \"" + key + "\"";
            return false;
        }
        for (uint8_t b : sent)
            bytes.push_back({micros, b, false});
    }
    // The sort must be stable: "type" gives its press and release the same time, and swapping them
    // would leave the key held down.
    std::stable_sort(bytes.begin(), bytes.end(), [](const ScriptByteAt& a, const ScriptByteAt& b) {
        return a.micros < b.micros;
    });
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

} // namespace headless

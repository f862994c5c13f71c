// journal_read.cpp — the one reader of key scripts and session journals: the runner's --keys and
// the window's --replay both come here, so both take the same files, with the same limits, and
// say the same things about them.
#include "session/journal_read.h"

#include <algorithm>
#include <sstream>

#include "platform/host/host_file.h"
#include "session/journal_format.h"

namespace {

// Turns the text of a key script or session journal into scan code bytes, each with its time.
// readKeyScript loads the file and hands the text to parseKeyScript, which takes it line by line:
// named keys go through keyBytes and singleKey, raw bytes through hexByte. The events are then put
// in time order. Malformed lines end the reading with an error, while doubtful but usable input
// only adds a warning.
struct NamedKey {
    const char* name;
    uint8_t code;
    bool grey; // sent behind an E0h prefix, as the grey keys of a PC keyboard are
};

// Names must be lower case here, because keyBytes lowers the script's spelling before the lookup.
// Several names may share a code: up and kp8 are both 0x48 and differ only in the prefix.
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
        // The digit row runs from 1 to 9 and then 0, so '1' gives 0x02, '9' gives 0x0A and '0'
        // needs its own case, 0x0B.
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

// A release is the press code with its top bit set, and the prefix goes before both: up sends E0
// 48 when pressed and E0 C8 when released.
void sendKey(const NamedKey& key, bool down, std::vector<uint8_t>& out) {
    if (key.grey)
        out.push_back(0xE0);
    out.push_back(down ? key.code : uint8_t(key.code | 0x80));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Exactly two hex digits, either case: anything shorter or longer is refused, so that a line cut
// short never sends a byte nobody pressed.
bool hexByte(const std::string& text, uint8_t& value) {
    // The size is tested first, so both characters exist when they are looked at. value stays
    // unchanged on refusal.
    if (text.size() != 2 || hexDigit(text[0]) < 0 || hexDigit(text[1]) < 0)
        return false;
    value = uint8_t(hexDigit(text[0]) * 16 + hexDigit(text[1]));
    return true;
}

std::string lowerCase(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return s;
}

} // namespace

namespace session {

// Accepts digits with an optional point and decimals. "12.5" has whole 12 and fraction 5, padded
// to 500, which makes 12500 microseconds. micros may already be overwritten when the result is
// false.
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
            // Decimals beyond the third are read but dropped, not rounded: "1.2345" is 1234
            // microseconds.
            if (places < 3)
                fraction = fraction * 10 + uint64_t(text[i] - '0');
        }
        for (; places < 3; ++places)
            fraction *= 10;
    }
    micros = whole * 1000 + fraction;
    // Anything left over, as in "12x", refuses the text. The limit is tested again because a
    // fraction can push the largest whole number past it.
    return i == text.size() && micros <= MaxScriptMicros;
}

bool keyBytes(const std::string& rawName, bool down, std::vector<uint8_t>& out) {
    std::string name = lowerCase(rawName);
    size_t plus = name.find('+');
    // A lone "+" is kept out of the combination branch and is then refused by singleKey.
    if (plus == std::string::npos || name.size() == 1) {
        NamedKey key;
        if (!singleKey(name, key))
            return false;
        sendKey(key, down, out);
        return true;
    }
    // A combination: the modifier goes down first and comes up last.
    NamedKey modifier, key;
    // Only the first plus splits the name, so "ctrl+alt+x" looks up "alt+x" and is refused. Both
    // lookups come before any sending, so a bad name adds nothing to out.
    if (!singleKey(name.substr(0, plus), modifier) || !singleKey(name.substr(plus + 1), key))
        return false;
    // With ctrl+c, down sends 1D 2E and up sends AE 9D.
    if (down) {
        sendKey(modifier, true, out);
        sendKey(key, true, out);
    } else {
        sendKey(key, false, out);
        sendKey(modifier, false, out);
    }
    return true;
}

// Events gather in a local list and reach out only after the last line, so an error leaves out
// untouched. Warnings are added as they arise and may be there even when the result is false; a
// null warnings pointer drops them.
bool parseKeyScript(const std::string& text, std::vector<ScriptByteAt>& out, std::string& error,
                    std::vector<std::string>* warnings) {
    std::string version;
    const bool journal = journalVersion(text, version);
    int number = 0, previousLine = 0;
    uint64_t previous = 0;
    std::vector<ScriptByteAt> bytes;
    for (size_t at = 0; at < text.size();) {
        size_t lineEnd = text.find('\n', at);
        bool whole = lineEnd != std::string::npos;
        std::string line = text.substr(at, whole ? lineEnd - at : std::string::npos);
        at = whole ? lineEnd + 1 : text.size();
        ++number;
        // A journal's title begins with this sign too, so it passes as a comment and needs no case
        // of its own.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        // Splitting on white space also drops the carriage return of a CRLF line end.
        std::istringstream words(line);
        std::string ms, verb, key, extra;
        if (!(words >> ms))
            continue; // blank or comment
        if (journal && !whole) {
            // The game writes every line of a journal whole, line end and all: a last line
            // without one was cut short (by a full disk, say) and says nothing for certain.
            if (warnings) {
                warnings->push_back("line " + std::to_string(number) +
                                    ": the journal's last line has no line end (it was cut "
                                    "short); it is left out");
            }
            break;
        }
        uint64_t micros = 0;
        // After the time an event has exactly two words; extra catches a third. "close window"
        // fits the same shape.
        if (!parseMillis(ms, micros) || micros > MaxEventMicros || !(words >> verb >> key) ||
            (words >> extra)) {
            error = "line " + std::to_string(number) +
                    ": expected \"MS down|up|type KEY\" with MS in milliseconds up to " +
                    std::to_string(MaxEventMicros / 1000) + " (a day)";
            return false;
        }
        if (micros < previous && warnings) {
            warnings->push_back("line " + std::to_string(number) + ": " + ms +
                                " ms comes before line " + std::to_string(previousLine) +
                                "'s time; the events are played in time order");
        }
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
            // Press and release get the same time, so their order rests on their place in the
            // list.
            ok = keyBytes(key, true, sent) && keyBytes(key, false, sent);
        } else if (verb == "byte") {
            uint8_t value = 0;
            if (!hexByte(key, value)) {
                error = "line " + std::to_string(number) + ": a byte is two hex digits, not \"" +
                        key + "\"";
                return false;
            }
            sent.push_back(value);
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
    // The sort has to be stable: bytes of equal time must keep their order, or a prefix could part
    // from its code and a release could overtake its press.
    std::stable_sort(bytes.begin(), bytes.end(), [](const ScriptByteAt& a, const ScriptByteAt& b) {
        return a.micros < b.micros;
    });
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

// readKeyScript compares this with a title's version as exact text, so "0.1" and "0.1.0" count as
// different.
const char* programVersion() {
    return SHIFTFIGHT_VERSION;
}

bool readKeyScript(const std::string& path, KeyScript& script, std::string& error) {
    // Clears what an earlier read left. If parsing fails later, the text and any warnings stay in
    // script, but its bytes are empty.
    script = KeyScript{};
    host::ReadResult read = host::readRegularFile(path.c_str(), MaxScriptBytes, script.text);
    if (read != host::ReadResult::Ok) {
        error = "cannot read " + path + ": " +
                (read == host::ReadResult::TooLarge  ? std::string("larger than 16 MB")
                 : read == host::ReadResult::Missing ? std::string("no such file")
                                                     : host::readResultText(read));
        return false;
    }
    std::string lineError;
    if (!parseKeyScript(script.text, script.bytes, lineError, &script.warnings)) {
        error = path + ": " + lineError;
        return false;
    }
    std::string version;
    // A script without a journal title names no version and gets no such warning.
    if (journalVersion(script.text, version) && version != programVersion()) {
        // Put in front of the line warnings, since it concerns the whole replay.
        script.warnings.insert(script.warnings.begin(),
                               "the journal was written by shiftfight " + version +
                                   " and this is " + programVersion() + "; the replay may differ");
    }
    return true;
}

} // namespace session

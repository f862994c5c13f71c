// headless_script.h — the headless runner's key script: one event a line, "MS down KEY",
// "MS up KEY" or "MS type KEY" (down and up at the same moment), MS the virtual time in
// milliseconds (up to three decimals), KEY a name such as space, lshift, rshift, alt, esc, enter,
// backspace, up, down, left, right, a to z, 0 to 9, or a combination such as alt+s. "MS byte HH"
// sends one raw byte (hex), for overrun codes and the like; "MS close window" closes the window
// then (a session journal ends so when the player closed it). "#" starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct ScriptByteAt {
    uint64_t micros;
    uint8_t byte;
    bool close = false; // "MS close window": the window is closed at this moment, no byte
};

// The scan code set 1 bytes a key sends when pressed (down) or released; false for a name that
// is not known.
bool keyBytes(const std::string& name, bool down, std::vector<uint8_t>& out);

// The latest virtual time a script, --until or --snap may name: far beyond any run, and far
// enough below 2^64 microseconds that no sum of the clock's steps wraps.
constexpr uint64_t MaxScriptMicros = uint64_t(1) << 62;

// Milliseconds with up to three decimals ("1500", "1500.25"), as microseconds: the one number
// form of the key script, --until and --snap. False for anything else or above MaxScriptMicros.
bool parseMillis(const std::string& text, uint64_t& micros);

// Parses a whole script into bytes in time order (events at the same time keep the script's
// order). On a bad line returns false with a message naming the line. A line earlier than the one
// before it is sorted into place, and noted in warnings when given.
bool parseKeyScript(const std::string& text, std::vector<ScriptByteAt>& out, std::string& error,
                    std::vector<std::string>* warnings = nullptr);

// Parses the script and hands its bytes to the backend (addScriptByte).
bool loadKeyScript(const std::string& text, std::string& error);

// The virtual clock, read without servicing the machine (for stamping trace lines).
uint64_t virtualMicros();

} // namespace headless

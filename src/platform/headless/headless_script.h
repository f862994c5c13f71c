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

// Parses a whole script into bytes in time order (events at the same time keep the script's
// order). On a bad line returns false with a message naming the line.
bool parseKeyScript(const std::string& text, std::vector<ScriptByteAt>& out, std::string& error);

// Parses the script and hands its bytes to the backend (addScriptByte).
bool loadKeyScript(const std::string& text, std::string& error);

// The virtual clock, read without servicing the machine (for stamping trace lines).
uint64_t virtualMicros();

} // namespace headless

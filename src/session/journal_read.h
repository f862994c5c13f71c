// journal_read.h — the one reader of key scripts and session journals, for the runner's --keys
// and the window's --replay alike. A key script has one event a line: "MS down KEY", "MS up KEY"
// or "MS type KEY" (down and up at the same moment), MS the virtual time in milliseconds (up to
// three decimals), KEY a name such as space, lshift, rshift, alt, esc, enter, backspace, up,
// down, left, right, a to z, 0 to 9, or a combination such as alt+s. "MS byte HH" sends one raw
// byte (two hex digits), for overrun codes and the like; "MS close window" closes the window
// then (a session journal ends so when the player closed it). "#" starts a comment. A session
// journal (journal_format.h) is a key script of byte and close lines under a title line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace session {

struct ScriptByteAt {
    uint64_t micros;
    uint8_t byte;
    bool close = false; // "MS close window": the window is closed at this moment, no byte
};

// The scan code set 1 bytes a key sends when pressed (down) or released; false for a name that
// is not known.
bool keyBytes(const std::string& name, bool down, std::vector<uint8_t>& out);

// The latest virtual time --until or --snap may name: far beyond any run, and far enough below
// 2^64 microseconds that no sum of the clock's steps wraps. A script's events stop earlier, at
// MaxEventMicros (journal_format.h).
constexpr uint64_t MaxScriptMicros = uint64_t(1) << 62;

// The largest key script or journal either program reads.
constexpr size_t MaxScriptBytes = size_t(16) << 20;

// Milliseconds with up to three decimals ("1500", "1500.25"), as microseconds: the one number
// form of the key script, --until and --snap. False for anything else or above MaxScriptMicros.
bool parseMillis(const std::string& text, uint64_t& micros);

// Parses a whole script into bytes in time order (events at the same time keep the script's
// order). On a bad line returns false with a message naming the line. A line earlier than the one
// before it is sorted into place, and noted in warnings when given. In a journal (a text under a
// journal's title line) a last line without its line end was cut short: it is left out, and
// noted in warnings.
bool parseKeyScript(const std::string& text, std::vector<ScriptByteAt>& out, std::string& error,
                    std::vector<std::string>* warnings = nullptr);

struct KeyScript {
    std::string text;                  // the file as it was read
    std::vector<ScriptByteAt> bytes;   // its events in time order
    std::vector<std::string> warnings; // what a player should hear about it, without the path
};

// Reads and parses the key script or journal at path: a regular file of at most
// MaxScriptBytes, never waited on (a FIFO, a device or a folder is refused at once). A journal
// written by another version of the program than programVersion() is noted in the warnings.
// False with a message that names the path.
bool readKeyScript(const std::string& path, KeyScript& script, std::string& error);

// This program's version, as its journals' title lines give it.
const char* programVersion();

} // namespace session

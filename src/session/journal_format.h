// journal_format.h — the lines of a session journal, written by the window (journal_write.cpp) and
// read back by the one journal reader (journal_read.cpp) for the runner and the window alike:
// the first line names the program and its version ("# shiftfight 0.1 session journal"), then
// one line an event, "MS byte HH" (two upper-case hex digits) or "MS close window", MS the
// virtual time in milliseconds with three decimals. Header-only, so the page's build, which has
// no reader, writes the same lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace session {

// The latest time an event of a key script or journal may have: a day. A session that runs
// longer stops its journal there; a script naming a later time is refused, so that no replay
// waits for ever on a time the game would need years to reach.
constexpr uint64_t MaxEventMicros = uint64_t(24) * 3600 * 1000000;

constexpr char JournalTitleStart[] = "# shiftfight ";
constexpr char JournalTitleEnd[] = " session journal";

// The first line of a journal this program writes (without its line end).
inline std::string journalTitle(const char* programVersion) {
    return std::string(JournalTitleStart) + programVersion + JournalTitleEnd;
}

// The version named by the first line of text when that line is a journal's title; false for
// anything else (a key script written by hand, a page session's journal).
inline bool journalVersion(const std::string& text, std::string& version) {
    size_t end = text.find('\n');
    std::string line = text.substr(0, end == std::string::npos ? text.size() : end);
    const size_t startLength = sizeof JournalTitleStart - 1, endLength = sizeof JournalTitleEnd - 1;
    if (line.size() <= startLength + endLength ||
        line.compare(0, startLength, JournalTitleStart) != 0 ||
        line.compare(line.size() - endLength, endLength, JournalTitleEnd) != 0) {
        return false;
    }
    version = line.substr(startLength, line.size() - startLength - endLength);
    return version.find_first_of(" \t\r") == std::string::npos;
}

// An event's time: milliseconds with three decimals.
inline std::string formatMillis(uint64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%03u", static_cast<unsigned long long>(micros / 1000),
                  unsigned(micros % 1000));
    return text;
}

// "MS byte HH\n": a key byte the machine took in at that time.
inline std::string keyByteLine(uint64_t micros, uint8_t byte) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", unsigned(byte));
    return formatMillis(micros) + " byte " + hex + "\n";
}

// "MS close window\n": the window was closed (or the game asked to end) at that time.
inline std::string closeWindowLine(uint64_t micros) {
    return formatMillis(micros) + " close window\n";
}

} // namespace session

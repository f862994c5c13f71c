// journal_write.h — the record of a window session: every key byte the machine took in, with the
// virtual time it entered at, and how the session ended, written as it goes in the key script
// format the headless runner reads ("MS byte HH", MS in milliseconds with three decimals), so
// `shiftfight-headless --keys JOURNAL` plays the same session again, bit for bit.
//
// Journals live in $XDG_STATE_HOME/shiftfight/sessions/ (~/.local/state/shiftfight/sessions/),
// one a session, named by its start time; the 20 last written are kept (before a new one is
// made, the oldest journals of this program's own go; nothing else there is ever removed). A
// journal that cannot be written is reported once on standard error and the game goes on; a
// line the disk took only part of is cut away, so a journal always ends at a line end.
#pragma once

#include <cstdint>
#include <string>

namespace journal {

constexpr int KeptSessions = 20;

// The folder journals go into, from the environment; empty when there is no home to put it in.
std::string sessionsFolder();
// Starts a journal in folder (created if missing) with the given header (comment lines, each
// ending in a line end), and listens to the machine's input. Returns the journal's path, or an
// empty string when it could not be started.
std::string start(const std::string& folder, const std::string& header);
// The session ended: writes when and how (a "close window" line when the window was closed or
// the process was asked to end, so that a replay ends at the same moment) and closes the file.
void finish(uint64_t micros, const char* how);
// Writes a journal line's time: milliseconds with three decimals (session/journal_format.h).
std::string formatMillis(uint64_t micros);

} // namespace journal

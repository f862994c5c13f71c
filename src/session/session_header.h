// session_header.h — the header of a session journal: the program's version and a hash of each
// of the six scene files and of fin.slf's score table as the session found them, so that a
// replay can say when it runs on other files than the session did.
#pragma once

#include <string>

namespace session {

// Comment lines ("# ..."), each with its line end, for the files in the current folder.
std::string journalHeader(const char* programVersion);
// Compares a journal's header with the files in the current folder and warns on standard error
// (prefixed with program) for each file that differs. Returns the number of differences.
int checkJournalHeader(const std::string& journalText, const char* program);

} // namespace session

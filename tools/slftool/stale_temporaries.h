// stale_temporaries.h — clearing what interrupted installs left in the game's folder.
//
// Every file an install (or the game's launcher) writes there goes to a hidden temporary beside
// it first and is renamed into place when whole. A program killed in between leaves its temporary
// behind: `.NAME.PID-N.new` (the toolkit's own, with the writer's process number) or
// `.NAME.XXXXXX.new` (six random letters, the launcher's stamp). Each install removes those of
// them that are plainly abandoned, and nothing else.
#pragma once

#include <string>

// Removes from folder the regular files named as a temporary of one of the files this program
// writes there (the six scene files, the note of the default table, the launcher's stamp) that
// are over an hour old, or whose writer (the process number in the name) no longer runs.
// Returns how many it removed.
int removeStaleTemporaries(const std::string& folder);

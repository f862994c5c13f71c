// headless_outputs.h — the runner's output files: checked before the run starts, so a run whose
// pictures, sound or trace could not be kept is refused at once, and a write that fails during
// the run is noted so the run ends with a non-zero status.
#pragma once

#include <string>

namespace headless {

// A file the run will write: its folder exists, it is not a folder, and it can be opened for
// writing. A file the check made is removed again. False with a reason.
bool checkOutputFile(const std::string& path, std::string& why);
// A folder the run will write files into: it exists, is a folder, and a file can be made in it.
bool checkOutputFolder(const std::string& path, std::string& why);

// A write during the run went wrong: said once per file on standard error, and counted.
void outputFailed(const std::string& path);
int outputFailures();

} // namespace headless

// headless_audio.h — what the headless runner hears: the speaker's sound over the whole run as a
// WAV file (48 kHz, 16-bit, mono), and a log of every speaker port write. Set the paths before
// platform::init; the files are finished when the backend closes.
#pragma once

#include <string>

namespace headless {

// "--wav FILE": the sound of the run, rendered on the virtual clock. Empty: none.
void setWavPath(const std::string& path);
// "--speaker-log FILE": one line per write to 42h, 43h or 61h: the time in microseconds, the
// port and the value in hex ("1098901 61 4F"). Empty: none.
void setSpeakerLogPath(const std::string& path);
// False when a file asked for could not be created or completely written.
bool audioCaptureOk();

} // namespace headless

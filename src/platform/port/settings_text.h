// settings_text.h — shiftfight.ini's text and back. The file is small and plain: "[section]"
// lines, "name = value" lines, "#" comments. Anything else (a line that is neither, an unknown
// name, a value out of range, a file too long to be ours) makes the file malformed. Names left
// out keep their defaults.
#pragma once

#include <cstddef>

#include "platform/port/settings_model.h"

namespace port {

// The longest file that can be ours.
constexpr size_t MaxSettingsBytes = 16384;

// Fills out (from the defaults) and returns true, or returns false with the first problem in
// problem ("line 3: ...") and the defaults in out.
bool parseSettings(const char* text, size_t length, Settings& out, char* problem,
                   size_t problemSize);
// Writes the text into buffer (NUL-terminated); returns its length, or 0 if it does not fit.
size_t formatSettings(const Settings& settings, char* buffer, size_t size);

} // namespace port

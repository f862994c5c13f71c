// headless_script.h — the headless runner's key script: read and parsed by the one reader of key
// scripts and journals (session/journal_read.h, where the format is written out), whose bytes
// the runner hands to its backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/journal_read.h"

namespace headless {

using session::keyBytes;
using session::MaxScriptMicros;
using session::parseKeyScript;
using session::parseMillis;
using session::ScriptByteAt;

// Parses the script and hands its bytes to the backend (addScriptByte).
bool loadKeyScript(const std::string& text, std::string& error);

// The virtual clock, read without servicing the machine (for stamping trace lines).
uint64_t virtualMicros();

} // namespace headless

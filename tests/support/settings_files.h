// settings_files.h — what the settings tests of the port and of the window share: a file's text
// read and written whole, and settings parsed from text with the parser's complaint kept.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/port/settings_text.h"

namespace settingsfiles {

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline bool parse(const std::string& text, port::Settings& out, std::string& problem) {
    char why[160] = "";
    bool ok = port::parseSettings(text.data(), text.size(), out, why, sizeof why);
    problem = why;
    return ok;
}

} // namespace settingsfiles

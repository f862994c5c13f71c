// scene_file.h — a scene file as the toolkit holds it: the file's bytes, and the same bytes
// loaded into a scene area of their own the way the game loads them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/scene.h"

// Reads a whole file. Returns false when it cannot be read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
// Writes a whole file. Returns false when it cannot be written.
bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

struct SceneFile {
    std::string path;
    std::vector<uint8_t> bytes;      // the file as read
    std::unique_ptr<uint8_t[]> area; // the scene area, zeroed: a missing background is black
    std::unique_ptr<Scene> scene;
    LoadReport report{};
};

// Loads the file through the game's loader. On a refusal report says why.
std::unique_ptr<SceneFile> openScene(const std::string& path);

// "read error" or "no memory", the game's words for a refused file.
const char* loaderMessage(LoadResult result);
// Prints "slftool: PATH: read error (why)" to stderr; returns the game's exit status 10.
int reportRefusal(const SceneFile& file);

// The last path component: the name the game opens the file by.
std::string baseName(const std::string& path);
// The folder part ("." when there is none).
std::string dirName(const std::string& path);

// Parses a whole decimal (or 0x hexadecimal) number. Returns false on anything else.
bool parseNumber(const char* text, long& value);

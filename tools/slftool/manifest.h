// manifest.h — a scene file taken apart into a folder a modder can edit: manifest.txt (the
// records, in the file's order, with the bytes the game never reads) and one indexed PNG per
// picture of the data section. Building the folder again gives the same file, byte for byte, as
// long as nothing was changed; pictures may change size, since references name pictures, not
// offsets. The format is described in docs/scene-manifest.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* ManifestName = "manifest.txt";

// Writes the folder for a file that passes the loader's checks. Returns false with a reason.
bool extractScene(const std::vector<uint8_t>& bytes, const std::string& dir, std::string& error);
// Reads the folder back into the bytes of a scene file. Returns false with a reason.
// Notes PNGs whose colours differ from the scene's palette in warnings, when given.
bool buildFromManifest(const std::string& dir, std::vector<uint8_t>& bytes, std::string& error,
                       std::vector<std::string>* warnings = nullptr);

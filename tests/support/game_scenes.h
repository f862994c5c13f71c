// game_scenes.h — small stand-ins for the six scene files, made with the scene writer: every
// image and sequence the game flow asks for, in plain colours, with frame counts a test can
// count on; the glyph strips (clock digits, digits, letters) are coloured 100 + their cell
// number, so a test can read what was drawn. Also loads a scene straight into the game's record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Which of the six files.
enum class FixtureKind { Start1, Start2, Fight, Finale };

struct FixtureOptions {
    int framesPerSequence = 3;  // every sequence but those named below
    int fightIdleFrames = 6;    // sequence 9 of a fight
    int fightOpeningFrames = 4; // sequence 12 of a fight
    uint8_t soundEffect = 0;    // asked for by the first frame of every sequence
};

std::vector<uint8_t> fixtureScene(FixtureKind kind, const FixtureOptions& options = {});

// Writes start1.slf, start2.slf, drn.slf, rck.slf, brg.slf and fin.slf into dir.
void writeFixtureFiles(const std::string& dir, const FixtureOptions& options = {});

// Puts the bytes into the scene area and resolves them as gameState.scene, with the work memory
// taken from a buffer that lives as long as the test program.
void loadIntoGame(const std::vector<uint8_t>& bytes);

// A fresh directory under /tmp, removed with everything in it when the holder goes.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return path + "/" + name; }
};

std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// e2e_soak_test.cpp — a long run of random held keys through every stage of the game: fights,
// defeats, victories, names, play-again. On every fight frame the energy counts must equal the
// cells present, and every cell the trace says was knocked out must have been present. Meant to
// run under the address and undefined-behaviour sanitizers too (SHIFTFIGHT_SOAK_FRAMES sets the
// length; 100,000 fight frames by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "support/e2e_run.h"
#include "support/game_scenes.h"

namespace {

int cellsPresent(const uint8_t* cells) {
    int n = 0;
    for (int i = 0; i < EnergyCells; ++i)
        n += cells[i] == 1;
    return n;
}

// The knocked cells of a frame line, as side and cell.
void knockedCells(const std::string& line, std::vector<std::pair<int, int>>& out) {
    out.clear();
    size_t at = line.find("\"knocked\": [");
    if (at == std::string::npos)
        return;
    size_t end = line.find("]]", at);
    std::string list = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    size_t p = 0;
    while ((p = list.find("[\"", p)) != std::string::npos) {
        int side = list.compare(p + 2, 6, "player") == 0 ? 0 : 1;
        size_t comma = list.find(", ", p);
        out.push_back({side, int(std::strtol(list.c_str() + comma + 2, nullptr, 10))});
        p = comma;
    }
}

TEST(Soak, RandomKeysKeepTheEnergyInvariant) {
    long target = 100000;
    if (const char* env = std::getenv("SHIFTFIGHT_SOAK_FRAMES"))
        target = std::strtol(env, nullptr, 10);
    TempDir dir;
    FixtureOptions options;
    options.soundEffect = 9; // every sequence's first frame asks for a short effect
    writeFixtureFiles(dir.path, options);

    long frames = 0, broken = 0, badKnocks = 0;
    int fightsStarted = 0;
    uint8_t cells[2][EnergyCells];
    bool fresh = true;
    for (uint32_t game = 1; frames < target && game < 1000; ++game) {
        GameRun run;
        run.dataDir = dir.path;
        FightBot bot;
        bot.style = FightBot::Style::Random;
        bot.seed = game * 2654435761u;
        bot.opponent = int(game % 3);
        std::vector<std::pair<int, int>> knocked;
        // A fight ends on a frame with no cells left on a side, or with the defeat after Esc;
        // the next frame is the first of a new fight.
        bot.watch(run);
        run.onTrace = [&](const std::string& line) {
            bot.onTrace(line);
            if (line.rfind("{\"frame\"", 0) != 0) {
                if (traceIs(line, "scene") ||
                    (traceIs(line, "sequence") && traceNumber(line, "number") == 13))
                    fresh = true;
                return;
            }
            ++frames;
            if (gameState.playerEnergy != cellsPresent(gameState.playerCells) ||
                gameState.opponentEnergy != cellsPresent(gameState.opponentCells))
                ++broken;
            if (fresh) {
                ++fightsStarted;
                std::fill(&cells[0][0], &cells[0][0] + 2 * EnergyCells, 1);
            }
            knockedCells(line, knocked);
            for (auto [side, cell] : knocked) {
                if (cell < 0 || cell >= EnergyCells || cells[side][cell] != 1) {
                    ++badKnocks;
                } else {
                    cells[side][cell] = 0;
                }
            }
            long player = traceNumber(line, "playerEnergy");
            long opponent = traceNumber(line, "opponentEnergy");
            if (player != cellsPresent(cells[0]) || opponent != cellsPresent(cells[1]))
                ++broken;
            fresh = player == 0 || opponent == 0;
            if (frames >= target)
                headless::options().untilMicros = headless::virtualMicros() + 1;
        };
        fresh = true;
        runInProcess(run);
        ASSERT_EQ(run.status, 0) << "game " << game;
    }
    EXPECT_GE(frames, target);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(badKnocks, 0);
    EXPECT_GT(fightsStarted, 10);
    std::printf("soak: %ld fight frames in %d fights\n", frames, fightsStarted);
}

} // namespace

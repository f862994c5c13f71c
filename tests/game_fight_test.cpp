// game_fight_test.cpp — the fight loop inside a whole game: the clock, Alt toggling the sound
// effects, Esc latched against a victory in the same frame. Keys are pressed from the trace, at
// the frame the test chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/platform.h"
#include "support/e2e_run.h"
#include "support/game_scenes.h"

namespace {

bool isFrame(const std::string& line) {
    return line.rfind("{\"frame\"", 0) == 0;
}

void press(const char* key, bool down) {
    std::vector<uint8_t> bytes;
    headless::keyBytes(key, down, bytes);
    for (uint8_t b : bytes)
        headless::addScriptByte(headless::virtualMicros() + 1, b);
}

class Fight : public ::testing::Test {
  protected:
    TempDir dir;
    void SetUp() override { writeFixtureFiles(dir.path); }
};

TEST_F(Fight, ClockShowsOneOnceNineteenTicksHavePassed) {
    GameRun run;
    run.dataDir = dir.path;
    FightBot bot;
    bot.style = FightBot::Style::StandStill;
    long start = -1, mismatches = 0, framesSeen = 0;
    long ticksAtFirstSecond = -1;
    bot.watch(run);
    run.onTrace = [&](const std::string& line) {
        bot.onTrace(line);
        if (!isFrame(line) || traceNumber(line, "frame") > 200)
            return;
        // The frame starts where the last one's clock was kept: no time passes in between.
        long ticks = long(platform::tickCount());
        if (start < 0)
            start = ticks;
        int32_t expected = int32_t(double(ticks - start) / 18.2);
        mismatches += gameState.elapsedSeconds != expected;
        if (gameState.elapsedSeconds == 1 && ticksAtFirstSecond < 0)
            ticksAtFirstSecond = ticks - start;
        // The seconds' units digit of the clock: cell colour 100 + digit in the fixture.
        mismatches += platform::screen()[2 * 320 + 310] != 100 + expected % 10;
        ++framesSeen;
    };
    runInProcess(run);
    EXPECT_GT(framesSeen, 40);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(ticksAtFirstSecond, 19);
}

struct AltEvent {
    long afterFrame; // sent once this frame's rules have run, so the next frame sees it
    bool down;
};

TEST_F(Fight, AltTogglesTheSoundEffectsOncePerMakeCodeSeen) {
    struct Case {
        const char* what;
        std::vector<AltEvent> events;
        int16_t expected;
    } cases[] = {
        {"pressed in three frames",
         {{3, true}, {4, false}, {6, true}, {7, false}, {9, true}, {10, false}},
         1},
        {"pressed in two frames", {{3, true}, {4, false}, {6, true}, {7, false}}, 0},
        {"two presses within one frame", {{3, true}, {3, false}, {3, true}, {5, false}}, 1},
        {"held while the keyboard repeats twice", {{3, true}, {4, true}, {5, true}, {6, false}}, 1},
        {"held over one repeat", {{3, true}, {4, true}, {6, false}}, 0},
        {"pressed and let go between two frames", {{3, true}, {3, false}}, 0},
    };
    for (const Case& c : cases) {
        GameRun run;
        run.dataDir = dir.path;
        FightBot bot;
        bot.style = FightBot::Style::StandStill;
        int16_t atFrame12 = -1;
        bot.watch(run);
        run.onTrace = [&](const std::string& line) {
            bot.onTrace(line);
            if (!isFrame(line))
                return;
            long frame = traceNumber(line, "frame");
            for (const AltEvent& e : c.events) {
                if (e.afterFrame == frame)
                    press("alt", e.down);
            }
            if (frame == 12)
                atFrame12 = gameState.soundEffectsOff;
        };
        runInProcess(run);
        EXPECT_EQ(atFrame12, c.expected) << c.what;
    }
}

TEST_F(Fight, EscWithTheOpponentsLastCellIsADefeat) {
    GameRun run;
    run.dataDir = dir.path;
    FightBot bot;
    bot.watch(run);
    run.onTrace = [&](const std::string& line) {
        bot.onTrace(line);
        if (isFrame(line) && traceNumber(line, "opponentEnergy") == 0) {
            press("esc", true);
            press("esc", false);
        }
    };
    runInProcess(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(bot.wins, 0);
    EXPECT_EQ(bot.defeats, 1);
}

} // namespace

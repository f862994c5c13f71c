// port_fight_bindings_test.cpp — a whole won fight played through the port's neutral key events,
// once with the keys as the game came and once with the player's own (strike on J, guard on K):
// the journal, every key byte the machine took with its time, is the same, so a session
// replays exactly whatever the bindings. The fight bot decides; the test presses the player's
// key for what it decided.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/random.h"
#include "common/scene_contract.h"
#include "game/game_state.h"
#include "game/program.h"
#include "input/input_handlers.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/port/key_table.h"
#include "platform/port/port.h"
#include "platform/port/port_state.h"
#include "port/port_fixture.h"
#include "support/e2e_run.h"

namespace {

struct Stamped {
    uint64_t micros;
    uint8_t byte;
    bool operator==(const Stamped& o) const { return micros == o.micros && byte == o.byte; }
};

std::vector<Stamped> journal;
FightBot* bot = nullptr;
bool greyNext = false;

void heard(uint64_t micros, uint8_t byte) {
    journal.push_back({micros, byte});
}

void traced(const char* line) {
    if (bot)
        bot->onTrace(line);
}

void framed(const FightFrameRecord& frame) {
    if (bot)
        bot->onFrame(frame);
}

// The player's key for a byte the bot typed: in a fight, whatever key the player bound the
// action to; elsewhere the key itself, with the letter it types.
void pressFor(uint8_t byte) {
    if (byte == 0xE0) {
        greyNext = true;
        return;
    }
    uint8_t scan = byte & 0x7F;
    bool down = !(byte & 0x80), grey = greyNext;
    greyNext = false;
    static const uint8_t actionCodes[port::GameActionCount] = {0x2A, 0x39, 0x36, 0x38};
    if (port::gameReadsKeys() && !grey) {
        for (int a = 0; a < port::GameActionCount; ++a) {
            if (actionCodes[a] == scan) {
                port::key({port::settings().keys[a][0], nullptr, down, false, 0});
                return;
            }
        }
    }
    int count = 0;
    const port::BoardKey* keys = port::boardKeys(count);
    for (int i = 0; i < count; ++i) {
        if (keys[i].scan != scan || keys[i].grey != grey)
            continue;
        port::key({keys[i].usage, nullptr, down, false, 0});
        const char* code = keys[i].code;
        if (down && std::strncmp(code, "Key", 3) == 0 && code[4] == 0) {
            char letter[2] = {char(code[3] - 'A' + 'a'), 0};
            port::text(letter);
        }
        return;
    }
}

struct Played {
    int wins = 0;
    std::vector<Stamped> journal;
};

// One session on the generated scene files: the bot picks DARO, wins, types a name, says no.
Played play(const port::Settings& settings) {
    std::string data = porttest::freshFolder("fight");
    for (const char* f : contract::SceneFiles) {
        std::filesystem::copy_file(std::string(SHIFTFIGHT_BUILD_DIR) + "/data/" + f,
                                   data + "/" + f);
    }
    headless::resetBackend();
    pc::reset();
    resetGameState();
    setRandomState(1);
    frameTicks = 0;
    headless::options().untilMicros = 600ull * 1000 * 1000; // a won fight takes a few minutes
    porttest::asked() = porttest::Asked{};
    porttest::asked().kept = settings;
    port::open(porttest::testBackend(), porttest::memoryStore());
    journal.clear();
    pc::listenToInput({heard, nullptr});
    FightBot player;
    player.opponent = 0;
    player.name = "ann";
    bot = &player;
    traceHooks.writeLine = traced;
    traceHooks.clockMicros = headless::virtualMicros;
    traceHooks.fightFrame = framed;
    char cwd[4096];
    EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(chdir(data.c_str()), 0);
    platform::init();
    runGame();
    platform::shutdown();
    EXPECT_EQ(chdir(cwd), 0);
    traceHooks = TraceHooks{};
    bot = nullptr;
    port::close();
    pc::listenToInput({nullptr, nullptr});
    headless::resetBackend();
    pc::reset();
    std::filesystem::remove_all(data);
    return {player.wins, journal};
}

bool haveGeneratedData() {
    for (const char* f : contract::SceneFiles) {
        std::string path = std::string(SHIFTFIGHT_BUILD_DIR) + "/data/" + f;
        if (access(path.c_str(), R_OK) != 0)
            return false;
    }
    return true;
}

TEST(PortFightBindings, AWonFightOnReboundKeysLeavesTheSameJournal) {
    if (!haveGeneratedData())
        GTEST_SKIP() << "the generated scene files are not built yet";
    Played standard = play(port::defaultSettings());
    ASSERT_EQ(standard.wins, 1) << "the bot wins with the keys as the game came";
    int strikes = 0;
    for (const Stamped& s : standard.journal)
        strikes += s.byte == 0x2A ? 1 : 0;
    ASSERT_GT(strikes, 3) << "the fight was fought with Left Shift";

    port::Settings mine = port::defaultSettings();
    mine.keys[int(port::Action::StrikeLeft)][0] = porttest::UsageJ;
    mine.keys[int(port::Action::Guard)][0] = porttest::UsageK;
    Played rebound = play(mine);
    EXPECT_EQ(rebound.wins, 1);
    ASSERT_EQ(rebound.journal.size(), standard.journal.size());
    EXPECT_TRUE(rebound.journal == standard.journal) << "the same bytes at the same times";
}

} // namespace

// The bot's keys, as the player's key events through the port.
void fightBotSend(uint64_t, uint8_t byte) {
    pressFor(byte);
}

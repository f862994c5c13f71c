// e2e_run.cpp — whole games in process and through the program, and the fight bot.
#include "support/e2e_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/random.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/trace.h"
#include "input/input_handlers.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "support/game_scenes.h"

namespace {

GameRun* currentRun = nullptr;

void recordTrace(const char* line) {
    currentRun->trace.emplace_back(line);
    if (currentRun->onTrace)
        currentRun->onTrace(currentRun->trace.back());
}

} // namespace

void runInProcess(GameRun& run) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        cwd[0] = 0;
    headless::resetBackend();
    pc::reset();
    resetGameState();
    setRandomState(1);
    frameTicks = 0;
    if (run.untilMs)
        headless::options().untilMicros = run.untilMs * 1000;
    std::string error;
    if (!headless::loadKeyScript(run.script, error)) {
        run.status = -2;
        run.trace.push_back(error);
        return;
    }
    platform::refuseMemory = run.refuseMemory;
    currentRun = &run;
    traceHooks.writeLine = recordTrace;
    traceHooks.clockMicros = headless::virtualMicros;
    if (chdir(run.dataDir.c_str()) == 0) {
        platform::init();
        run.status = runGame();
        platform::shutdown();
        if (cwd[0] && chdir(cwd) != 0)
            std::perror("chdir");
    }
    traceHooks = TraceHooks{nullptr, nullptr};
    currentRun = nullptr;
    platform::refuseMemory = false;
    headless::resetBackend();
    pc::reset();
}

std::string headlessProgram() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/shiftfight-headless";
}

bool headlessProgramExists() {
    return access(headlessProgram().c_str(), X_OK) == 0;
}

ProgramRun runProgram(const std::string& dataDir, const std::string& scriptText,
                      const std::vector<std::string>& extraArgs) {
    ProgramRun result;
    TempDir work;
    writeFile(work.file("keys.txt"), std::vector<uint8_t>(scriptText.begin(), scriptText.end()));
    std::string command = "'" + headlessProgram() + "' --data '" + dataDir + "' --keys '" +
                          work.file("keys.txt") + "' --trace '" + work.file("trace.jsonl") + "'";
    for (const std::string& a : extraArgs)
        command += " '" + a + "'";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return result;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        result.out.append(buffer, got);
    int status = pclose(p);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream trace(work.file("trace.jsonl"));
    std::string line;
    while (std::getline(trace, line))
        result.trace.push_back(line);
    return result;
}

long traceNumber(const std::string& line, const char* field, long fallback) {
    std::string key = std::string("\"") + field + "\": ";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return fallback;
    return std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

bool traceIs(const std::string& line, const char* event) {
    return line.find(std::string("\"event\": \"") + event + "\"") != std::string::npos;
}

// ---- The bot ------------------------------------------------------------------------------

void FightBot::send(uint64_t micros, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) {
        headless::addScriptByte(micros, b);
        typed.push_back({micros, b});
    }
}

// The bot's keys land a microsecond after what it reacts to: everything the game does at one
// virtual instant happens before them, in this run and in a replay of its script alike.
uint64_t soon() {
    return headless::virtualMicros() + 1;
}

void FightBot::key(const char* name, bool down) {
    std::vector<uint8_t> bytes;
    headless::keyBytes(name, down, bytes);
    send(soon(), bytes);
}

void FightBot::typeKey(const char* name, uint64_t micros) {
    std::vector<uint8_t> bytes;
    headless::keyBytes(name, true, bytes);
    headless::keyBytes(name, false, bytes);
    send(micros, bytes);
}

void FightBot::answer() {
    char a = answered < answers.size() ? answers[answered] : 'n';
    if (style == Style::Random)
        a = 'y';
    ++answered;
    char name[2] = {a, 0};
    typeKey(name, soon());
}

std::string FightBot::script() const {
    std::string s = "# typed by the fight bot\n";
    char line[64];
    for (const Byte& b : typed) {
        std::snprintf(line, sizeof line, "%llu.%03llu byte %02x\n",
                      static_cast<unsigned long long>(b.micros / 1000),
                      static_cast<unsigned long long>(b.micros % 1000), b.byte);
        s += line;
    }
    return s;
}

uint32_t FightBot::nextRandomKey() {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
}

// Space and the Shift keys go down and up at random, now and then Alt; Esc very rarely.
void FightBot::randomFrame(const std::string& line) {
    bool over = traceNumber(line, "playerEnergy") == 0 || traceNumber(line, "opponentEnergy") == 0;
    uint32_t r = nextRandomKey();
    if (r % 5 == 0)
        key("space", space = !space);
    if ((r >> 4) % 5 == 0)
        key("lshift", left = !left);
    if ((r >> 8) % 5 == 0)
        key("rshift", right = !right);
    if ((r >> 12) % 97 == 0 || alt)
        key("alt", alt = !alt);
    if (!over && (r >> 20) % 4001 == 0) {
        key("esc", true);
        key("esc", false);
    }
}

void FightBot::fightFrame(const std::string& line) {
    if (style == Style::Random) {
        randomFrame(line);
        return;
    }
    bool over = traceNumber(line, "playerEnergy") == 0 || traceNumber(line, "opponentEnergy") == 0;
    bool wantLeft = false, wantSpace = false, wantEsc = false;
    if (!over && style == Style::Win) {
        // Strike from idle or guard and keep the key down until the strike lands; let go in the
        // exchange that follows, which returns to idle safely; block the opponent's attacks.
        int16_t current = gameState.player.activeList[0].sequence;
        switch (current) {
        case 9:
        case 12:
        case 0:
        case 11:
            wantLeft = true;
            break;
        case 4:
        case 5:
            wantSpace = true;
            break;
        default:
            break;
        }
    }
    if (!over && style == Style::GiveUp && traceNumber(line, "frame") >= 0)
        wantEsc = true;
    if (wantLeft != left)
        key("lshift", left = wantLeft);
    if (wantSpace != space)
        key("space", space = wantSpace);
    if (wantEsc) {
        key("esc", true);
        key("esc", false);
        style = Style::StandStill;
    }
}

void FightBot::onTrace(const std::string& line) {
    if (line.rfind("{\"frame\"", 0) == 0) {
        fightFrame(line);
        return;
    }
    long number = traceNumber(line, "number");
    if (traceIs(line, "music") && line.find("true") != std::string::npos) {
        if (!scrollSkipped) {
            scrollSkipped = true;
            typeKey("space", soon());
        } else if (inFinale && !nameTyped) {
            // The results come next, with no wait: the name is typed a moment later, when the
            // cursor blinks (or the screen waits for a key if there is no record).
            nameTyped = true;
            uint64_t at = headless::virtualMicros() + 1000;
            for (char c : name) {
                char k[2] = {c, 0};
                typeKey(c == ' ' ? "space" : k, at);
            }
            typeKey("enter", at);
        }
    } else if (traceIs(line, "sequence")) {
        if (!menuDone && number == 5) {
            menuDone = true;
            for (int i = 0; i < opponent; ++i)
                typeKey("down", soon());
            typeKey("enter", soon());
        } else if (number == 13 && !inFinale) {
            ++defeats;
            answer();
        } else if (inFinale && number >= 1 && number <= 3) {
            answer();
            inFinale = false;
        }
    } else if (traceIs(line, "scene")) {
        if (line.find("fin.slf") != std::string::npos) {
            ++wins;
            inFinale = true;
            nameTyped = false;
        }
    }
}

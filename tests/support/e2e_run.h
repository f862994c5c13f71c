// e2e_run.h — runs the whole game in this process on the headless backend, the way
// shiftfight-headless does, or runs the shiftfight-headless program itself; and a player that
// watches the trace and presses keys in answer (the fight bot).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/trace.h"

struct GameRun {
    std::string dataDir;  // the game runs with this as its current directory
    std::string script;   // key script text
    uint64_t untilMs = 0; // 0: no limit
    bool refuseMemory = false;
    // Called for every trace line, in the middle of the run; may add script bytes.
    std::function<void(const std::string&)> onTrace;
    // Called for every fight frame's record, just before its trace line.
    std::function<void(const FightFrameRecord&)> onFrame;

    int status = -1;
    std::vector<std::string> trace;
};

void runInProcess(GameRun& run);

// The result of running the program.
struct ProgramRun {
    int status = -1;
    std::string out;                // standard output
    std::vector<std::string> trace; // lines of --trace
};

std::string headlessProgram(); // the path of shiftfight-headless in the build
bool headlessProgramExists();
ProgramRun runProgram(const std::string& dataDir, const std::string& scriptText,
                      const std::vector<std::string>& extraArgs = {});

// Where the bot's keys go: script bytes in a headless run (e2e_run.cpp), SDL key events in the
// window's session test.
void fightBotSend(uint64_t micros, uint8_t byte);

// A player for the fixture and the real fights: skips the scroll, picks an opponent in the menu,
// fights by the trace (or stands still, gives up, or holds random keys), types a name and answers
// the questions (the random player always answers "y").
struct FightBot {
    enum class Style { Win, StandStill, GiveUp, Random };
    int opponent = 0;
    Style style = Style::Win;
    std::string name = "bob";          // typed when a record is made
    std::vector<char> answers = {'n'}; // to the play-again questions, in turn; then 'n'

    // What the bot typed, as a key script that replays the same run.
    std::string script() const;
    // The flow events of the trace (frame lines are left to onFrame).
    void onTrace(const std::string& line);
    // Each fight frame: the bot fights by them.
    void onFrame(const FightFrameRecord& frame);
    // Hands the run's frames to onFrame (the caller still hands its lines to onTrace).
    void watch(GameRun& run);

    // Counts, for the tests.
    int wins = 0, defeats = 0;
    uint32_t seed = 1; // for the random style

  private:
    struct Byte {
        uint64_t micros;
        uint8_t byte;
    };
    std::vector<Byte> typed;
    bool menuDone = false, scrollSkipped = false, inFinale = false, nameTyped = false;
    bool left = false, right = false, space = false, alt = false;
    size_t answered = 0;
    void send(uint64_t micros, const std::vector<uint8_t>& bytes);
    void key(const char* name, bool down);
    void typeKey(const char* name, uint64_t micros);
    void answer();
    void randomFrame(const FightFrameRecord& frame);
    uint32_t nextRandomKey();
};

// The value of a number field of a trace line ("playerEnergy": 31 → 31); fallback if absent.
long traceNumber(const std::string& line, const char* field, long fallback = -9999);
bool traceIs(const std::string& line, const char* event);

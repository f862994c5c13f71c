// e2e_run.cpp — whole games in process and through the program, and the fight bot.
#include "support/e2e_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/random.h"
#include "common/scene_contract.h"
#include "game/game_state.h"
#include "game/program.h"
#include "game/trace.h"
#include "input/input_handlers.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/host/host_folders.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "slftool_test_support.h"
#include "support/game_scenes.h"

namespace {

// The run that the two recorders below write into. The hooks get no run passed to them, so
// runInProcess sets this before the game starts, and only one in-process run can be active at a
// time.
GameRun* currentRun = nullptr;

void recordFrame(const FightFrameRecord& frame) {
    if (currentRun->onFrame)
        currentRun->onFrame(frame);
}

// Stores the line before calling onTrace, so the callback is given the run's own stored entry and
// finds the trace already complete up to it.
void recordTrace(const char* line) {
    currentRun->trace.emplace_back(line);
    if (currentRun->onTrace)
        currentRun->onTrace(currentRun->trace.back());
}

} // namespace

// Plays one game inside the test process. The backend, machine, game state, random state and
// frameTicks are set afresh first, so a run does not depend on the one before. If the data folder
// cannot be entered, no game starts and run.status keeps the value it came with.
void runInProcess(GameRun& run) {
    char cwd[4096];
    // An empty cwd marks the starting folder as unknown; the step back after the game is then
    // skipped.
    if (!getcwd(cwd, sizeof cwd))
        cwd[0] = 0;
    headless::resetBackend();
    pc::reset();
    resetGameState();
    setRandomState(1);
    frameTicks = 0;
    // Zero sets no limit here; 5,000 ms becomes 5,000,000 microseconds.
    if (run.untilMs)
        headless::options().untilMicros = run.untilMs * 1000;
    std::string error;
    if (!headless::loadKeyScript(run.script, error)) {
        // The script's error becomes a trace line, and the return comes before any hook is
        // installed.
        run.status = -2;
        run.trace.push_back(error);
        return;
    }
    headless::options().refuseMemory = run.refuseMemory;
    currentRun = &run;
    traceHooks.writeLine = recordTrace;
    traceHooks.clockMicros = headless::virtualMicros;
    traceHooks.fightFrame = recordFrame;
    if (chdir(run.dataDir.c_str()) == 0) {
        platform::init();
        run.status = runGame();
        platform::shutdown();
        if (cwd[0] && chdir(cwd) != 0)
            std::perror("chdir");
    }
    // The hooks go first: the recorders use currentRun without a null check.
    traceHooks = TraceHooks{};
    currentRun = nullptr;
    headless::resetBackend();
    pc::reset();
}

std::string headlessProgram() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/shiftfight-headless";
}

bool headlessProgramExists() {
    // Asks for execute permission too, so a file that cannot be run counts as absent.
    return access(headlessProgram().c_str(), X_OK) == 0;
}

namespace {

// With SHIFTFIGHT_KEEP_SESSIONS=DIR in the environment, every session run through the program is
// kept in DIR/NNN/ (its six scene files, keys.txt, and args.txt: the options that are not output
// files, one a line), for scripts/windows-compare.sh to replay on another system.
void keepSession(const std::string& dataDir, const std::string& scriptText,
                 const std::vector<std::string>& extraArgs) {
    const char* keep = std::getenv("SHIFTFIGHT_KEEP_SESSIONS");
    if (!keep || !keep[0])
        return;
    // Counts through the whole process: /000, then /001. A folder that cannot be made still uses
    // up its number.
    static int kept = 0;
    char name[16];
    std::snprintf(name, sizeof name, "/%03d", kept++);
    std::string dir = std::string(keep) + name;
    if (!host::makeFolders(dir))
        return;
    for (const char* scene : contract::SceneFiles) {
        std::vector<uint8_t> bytes = readFile(dataDir + "/" + scene);
        if (!bytes.empty())
            writeFile(dir + "/" + scene, bytes);
    }
    writeFile(dir + "/keys.txt", std::vector<uint8_t>(scriptText.begin(), scriptText.end()));
    std::string args;
    for (size_t i = 0; i < extraArgs.size(); ++i) {
        const std::string& a = extraArgs[i];
        if (a == "--frames" || a == "--wav" || a == "--snap" || a == "--trace" ||
            a == "--speaker-log") {
            // Steps over the option's value as well: --wav a.wav --data d leaves only --data and
            // d.
            ++i; // an output: the replay names its own
            continue;
        }
        args += a + "\n";
    }
    writeFile(dir + "/args.txt", std::vector<uint8_t>(args.begin(), args.end()));
}

} // namespace

// Runs the built program with its script and trace in a temporary folder. The trace is read back
// line by line once runArgs has returned; if it cannot be opened, result.trace stays empty.
ProgramRun runProgram(const std::string& dataDir, const std::string& scriptText,
                      const std::vector<std::string>& extraArgs) {
    keepSession(dataDir, scriptText, extraArgs);
    ProgramRun result;
    TempDir work;
    writeFile(work.file("keys.txt"), std::vector<uint8_t>(scriptText.begin(), scriptText.end()));
    std::vector<std::string> args = {
        "--data", dataDir, "--keys", work.file("keys.txt"), "--trace", work.file("trace.jsonl")};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    ToolRun run = runArgs(headlessProgram(), args, 0, false);
    result.out = run.output;
    result.status = run.status;
    std::ifstream trace(work.file("trace.jsonl"));
    std::string line;
    while (std::getline(trace, line))
        result.trace.push_back(line);
    return result;
}

// The fight bot's keys enter the headless run as script bytes.
void fightBotSend(uint64_t micros, uint8_t byte) {
    headless::addScriptByte(micros, byte);
}

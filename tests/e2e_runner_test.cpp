// e2e_runner_test.cpp — shiftfight-headless as a program: every output checked before the run
// and a failed write reported in the status, the one number form of --until, --snap and the key
// script, a run that nothing ends bounded, scene files that are not regular files refused, and
// the stop signals ending a run in order with its files complete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "scene/scene_format.h"
#include "support/e2e_run.h"
#include "support/game_scenes.h"
#include "support/platform_skip.h"

// Starts the headless program as a child process and judges it from outside, by its exit status,
// its messages and the files it leaves. runHeadless does the launching and waiting, if asked under
// a file size limit or with a signal sent on the way. The Runner fixture gives each test two fresh
// folders, one with the fixture scenes and one for scripts and outputs. The tests expect status 2
// for a refused argument or script, 3 for a failed write, 10 for an unreadable scene file and 128
// plus the number for a stop signal. Two tests use a fight that never leaves its opening, so that
// a limit or a signal has to end the run.
extern char** environ;

namespace {

// Both texts are read back whole after the program has ended, so a test can compare out exactly
// and search err for a part. The status stays -1 as well when the program could not be started.
struct RunnerRun {
    int status = -1; // the exit status, or -1 when the program was killed
    std::string out, err;
    bool errHas(const std::string& text) const { return err.find(text) != std::string::npos; }
};

// Runs the program with these arguments (no shell); sends signal after the delay when given.
// maxFileBytes, when not 0: the largest file it may write, as on a nearly full disk.
RunnerRun runHeadless(const std::vector<std::string>& args, int signal = 0, int delayMs = 0,
                      uint64_t maxFileBytes = 0) {
    RunnerRun run;
    // The output goes to files, not pipes: a full pipe would block the program while this process
    // sits in waitpid. The folder has to last until both files are read back below.
    TempDir capture;
    std::string outPath = capture.file("out"), errPath = capture.file("err");
    std::string program = headlessProgram();
    // argv borrows the strings' own buffers, so program and args must stay unchanged until the
    // spawn. posix_spawn takes char* but does not write to the strings, which is why the
    // const_cast is allowed.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0644);
    pid_t pid = 0;
    struct rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    void (*oldHandler)(int) = SIG_DFL;
    // A child inherits both the limit and an ignored signal, so they are set here before the spawn
    // and put back right after it. Without the ignored SIGXFSZ the first write past the limit
    // would kill the program, and the test would see -1 instead of its own status. The name is
    // written ::signal because the parameter hides the function.
    if (maxFileBytes) {
        oldHandler = ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        struct rlimit limited = before;
        // Lowering the soft limit alone keeps the change reversible: an unprivileged process
        // cannot raise a hard limit again.
        limited.rlim_cur = maxFileBytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    if (maxFileBytes) {
        setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, oldHandler);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    if (signal) {
        // The delay is real time from the spawn, not the run's own clock. A child that has already
        // ended keeps its pid until waitpid collects it, so the signal cannot reach an unrelated
        // process.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(pid, signal);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    std::vector<uint8_t> out = readFile(outPath), err = readFile(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
}

class Runner : public ::testing::Test {
  protected:
    TempDir data, out;
    void SetUp() override {
        if (!headlessProgramExists())
            GTEST_SKIP() << headlessProgram() << " is not built";
        writeFixtureFiles(data.path);
    }
    // Each call writes the same path, so a script has to be run before the next one is written.
    std::string keys(const std::string& text) {
        writeFile(out.file("keys.txt"), std::vector<uint8_t>(text.begin(), text.end()));
        return out.file("keys.txt");
    }
};

// The fixture with a fight whose opening has no frames: once in it, nothing ends the run.
void writeStuckFight(const std::string& dir) {
    FixtureOptions stuck;
    stuck.fightOpeningFrames = 0;
    writeFixtureFiles(dir, stuck);
}
// The enter at 12000 ms is the script's last event, and the ten-minute test counts from it; moving
// it moves the 612000 ms expected there.
const char* const IntoTheFight = "0 type space\n12000 type enter\n";

TEST_F(Runner, EveryOutputIsCheckedBeforeTheRun) {
    mkdir(out.file("folder").c_str(), 0755);
    writeFile(out.file("file"), {1});
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const std::string missing = out.file("no/such/folder");
    const Case cases[] = {
        {"frames into a missing folder", {"--frames", missing}},
        {"frames into a file", {"--frames", out.file("file")}},
        {"frames into a device", {"--frames", "/dev/full"}},
        {"a snap into a missing folder", {"--snap", "100:" + missing + "/a.png"}},
        {"a snap onto a folder", {"--snap", "100:" + out.file("folder")}},
        {"a WAV into a missing folder", {"--wav", missing + "/a.wav"}},
        {"a speaker log onto a folder", {"--speaker-log", out.file("folder")}},
        {"a trace onto a folder", {"--trace", out.file("folder")}},
        {"keys from a folder", {"--keys", out.file("folder")}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data", data.path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunnerRun run = runHeadless(args);
        EXPECT_EQ(run.status, 2) << c.what << ": " << run.err;
        EXPECT_TRUE(run.errHas("shiftfight-headless: ")) << c.what;
        // The read error test shows that a game that runs into trouble prints to standard output,
        // so an empty one tells a refusal at the start from a failure later on.
        EXPECT_EQ(run.out, "") << c.what << ": the game did not run";
    }
}

TEST_F(Runner, AWriteThatFailsDuringTheRunFailsTheRun) {
    SKIP_ON_WINDOWS(NO_FILE_SIZE_LIMIT);
    const char* const options[] = {"--snap", "--frames", "--wav", "--speaker-log", "--trace"};
    for (const char* option : options) {
        // /dev/full takes the file but no byte of it; frames go onto a disk that takes no file
        // over 100 bytes.
        std::vector<std::string> args = {"--data", data.path, "--keys",
                                         keys("0 type space\n3000 type esc\n")};
        bool frames = std::strcmp(option, "--frames") == 0;
        if (frames) {
            mkdir(out.file("frames").c_str(), 0755);
            args.insert(args.end(), {option, out.file("frames")});
        } else {
            args.insert(args.end(), {option, std::strcmp(option, "--snap") == 0 ? "100:/dev/full"
                                                                                : "/dev/full"});
        }
        // The limit also covers the captured output, which goes to regular files: the message
        // searched for below has to come within the first 100 bytes of err. A 0 sets no limit.
        RunnerRun run = runHeadless(args, 0, 0, frames ? 100 : 0);
        EXPECT_EQ(run.status, 3) << option << ": " << run.err;
        EXPECT_TRUE(run.errHas("not completely written")) << option << ": " << run.err;
    }
}

TEST_F(Runner, TimesHaveOneFormAndNoneWraps) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* script;
        int status;
    };
    // 2^64 / 1000 ms would wrap to a few milliseconds if multiplied blindly.
    const std::string wraps = "18446744073709552";
    // With 64 bits, 18446744073709552 times 1000 is 2^64 plus 384 and would wrap to 384. The
    // latest time, 4611686018427387 ms, is 4611686018427387000 in microseconds, just under 2^62;
    // one millisecond more passes it.
    const Case cases[] = {
        {"--until with decimals, as the script takes them", {"--until", "1500.5"}, "", 0},
        {"--until that would wrap", {"--until", wraps}, "", 2},
        {"--until above the latest time", {"--until", "4611686018427388"}, "", 2},
        {"--until as a signed number", {"--until", "-5"}, "", 2},
        {"--until in another notation", {"--until", "1e3"}, "", 2},
        {"a snap time that would wrap", {"--snap", wraps + ":" + "x.png"}, "", 2},
        {"a script time that would wrap", {}, "18446744073709552 type esc\n", 2},
        {"the latest time", {"--until", "4611686018427387"}, "", 0},
        {"a script time above the latest", {}, "4611686018427388 type esc\n", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data", data.path, "--keys", keys(c.script)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunnerRun run = runHeadless(args);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    }
}

TEST_F(Runner, AScriptThatGoesBackInTimeIsWarnedAbout) {
    RunnerRun run = runHeadless(
        {"--data", data.path, "--keys", keys("0 type space\n5000 type esc\n4000 type esc\n")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.errHas("warning")) << run.err;
    EXPECT_TRUE(run.errHas("line 3")) << run.err;
    // The same script without its third line must stay silent, which ties the warning to the order
    // of the times.
    RunnerRun ordered =
        runHeadless({"--data", data.path, "--keys", keys("0 type space\n5000 type esc\n")});
    EXPECT_FALSE(ordered.errHas("warning")) << ordered.err;
}

TEST_F(Runner, ARunThatNothingEndsIsClosedTenMinutesAfterTheScript) {
    TempDir stuck;
    writeStuckFight(stuck.path);
    RunnerRun run = runHeadless(
        {"--data", stuck.path, "--keys", keys(IntoTheFight), "--trace", out.file("trace.jsonl")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.errHas("ten minutes")) << run.err;
    std::vector<uint8_t> trace = readFile(out.file("trace.jsonl"));
    std::string text(trace.begin(), trace.end());
    // The search for the time starts at the last exit event, so an earlier event cannot satisfy
    // it. The closing brace in the searched text keeps a longer number from matching.
    size_t last = text.rfind("\"event\": \"exit\"");
    ASSERT_NE(last, std::string::npos);
    EXPECT_NE(text.find("\"running\": 12"), std::string::npos) << "the fight was reached";
    // It ends at the limit: 12 s into the script, plus ten minutes.
    EXPECT_NE(text.find("\"ms\": 612000}", last), std::string::npos) << text.substr(last);
}

// Opening a FIFO for reading normally blocks until a writer comes, and none does here. runHeadless
// waits without a time limit, so a program that simply opened the file would hang this test rather
// than fail it.
TEST_F(Runner, SceneFilesThatAreNotRegularFilesAreReadErrors) {
    SKIP_ON_WINDOWS(NO_FIFOS);
    const char kinds[] = {'p', 'd'};
    for (char kind : kinds) {
        ASSERT_EQ(unlink(data.file("start1.slf").c_str()), 0);
        if (kind == 'p') {
            ASSERT_EQ(mkfifo(data.file("start1.slf").c_str(), 0644), 0);
        } else {
            ASSERT_EQ(mkdir(data.file("start1.slf").c_str(), 0755), 0);
        }
        RunnerRun run = runHeadless({"--data", data.path});
        EXPECT_EQ(run.status, 10) << kind;
        EXPECT_EQ(run.out, "read error") << kind;
        if (kind == 'p') {
            unlink(data.file("start1.slf").c_str());
        } else {
            rmdir(data.file("start1.slf").c_str());
        }
        // The regular file has to be back before the next kind, since each round begins with an
        // unlink that must succeed.
        writeFile(data.file("start1.slf"), fixtureScene(FixtureKind::Start1));
    }
}

TEST_F(Runner, StopSignalsEndARunInOrderWithItsFilesComplete) {
    SKIP_ON_WINDOWS("the stop signals come as console control events there, which a test cannot "
                    "send to one program alone");
    TempDir stuck;
    writeStuckFight(stuck.path);
    // The expected statuses are 130, 143 and 129. They also show that the program caught the
    // signal and exited by itself, as death by the signal would leave -1.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::string wav = out.file("run.wav"), trace = out.file("trace.jsonl");
        // A run that goes on far longer than the moment the signal comes.
        RunnerRun run = runHeadless({"--data", stuck.path, "--keys", keys(IntoTheFight), "--until",
                                     "100000000", "--wav", wav, "--trace", trace},
                                    signal, 300);
        EXPECT_EQ(run.status, 128 + signal) << run.err;
        std::vector<uint8_t> w = readFile(wav);
        // The sizes are read at offsets 4 and 40, so the file must be longer than its 44-byte
        // header. A file of 1044 bytes has to state 1036 and 1000; sizes not brought up to date at
        // the end would differ from the file's real length.
        ASSERT_GT(w.size(), 44u) << signal;
        EXPECT_EQ(slf::read32(w.data() + 4), w.size() - 8) << signal << ": the RIFF size";
        EXPECT_EQ(slf::read32(w.data() + 40), w.size() - 44) << signal << ": the data size";
        std::vector<uint8_t> t = readFile(trace);
        std::string text(t.begin(), t.end());
        // back() on an empty string is undefined, so an empty trace has to stop the test here. The
        // final line end shows that the last event was written whole.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << signal;
        EXPECT_NE(text.rfind("\"event\": \"exit\""), std::string::npos) << signal;
    }
}

} // namespace

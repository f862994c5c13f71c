// e2e_window_replay_test.cpp — a session played in the window backend itself (SDL's dummy
// drivers, key events arriving from another thread at uneven real-time gaps) replays exactly from
// its journal on the headless runner: the same trace line for line (every fight frame), the same
// final picture and the same saved table; and the window showed every picture the flow left
// behind on its way on.
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/scene_contract.h"
#include "slftool_test_support.h"

namespace {

// Runs two separate programs and compares the files they leave behind. The window driver plays a
// session and writes a key journal, a trace and a final picture into a shared output folder; the
// headless runner then reads that journal and writes its own trace and picture beside them. Each
// program works on its own copy of the scene files, because a won fight rewrites fin.slf and the
// replay must start from the same table as the session did.
std::string driverPath() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/tests/window_session_driver";
}

std::string generatedData() {
    return std::string(SHIFTFIGHT_BUILD_DIR) + "/data";
}

void copyScenes(const std::string& to) {
    for (const char* f : contract::SceneFiles)
        writeFile(to + "/" + f, readFile(generatedData() + "/" + f));
}

struct WindowSession {
    const char* what;
    const char* opponent;
    const char* mode;
};

class WindowReplay : public ::testing::TestWithParam<WindowSession> {};

TEST_P(WindowReplay, TheJournalReplaysTheSessionExactly) {
    const WindowSession& c = GetParam();
    if (access(driverPath().c_str(), X_OK) != 0)
        GTEST_SKIP() << "the window backend is not built";
    if (access((generatedData() + "/fin.slf").c_str(), R_OK) != 0)
        GTEST_SKIP() << "the scene files are not generated";
    TempDir window, replay, out;
    copyScenes(window.path);
    copyScenes(replay.path);
    ToolRun played = runArgs(driverPath(), {window.path, out.path, c.opponent, c.mode});
    ASSERT_EQ(played.status, 0) << c.what << ": " << played.output;
    if (std::string(c.mode) == "win") {
        EXPECT_NE(played.output.find("wins 1"), std::string::npos) << played.output;
        // The introduction's and the fight's last pictures, the finale's and the typed name: the
        // window showed each, though the flow drew over each at once.
        EXPECT_NE(played.output.find("left 4 shown 4"), std::string::npos) << played.output;
    }

    ToolRun replayed =
        runArgs(std::string(SHIFTFIGHT_BUILD_DIR) + "/shiftfight-headless",
                {"--data", replay.path, "--keys", out.file("session.keys"), "--trace",
                 out.file("replay.jsonl"), "--snap", "999999999:" + out.file("replay.png")});
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(replayed.output.find("warning"), std::string::npos) << replayed.output;

    std::vector<uint8_t> trace = readFile(out.file("trace.jsonl"));
    std::string text(trace.begin(), trace.end());
    EXPECT_NE(text.find("{\"frame\""), std::string::npos) << "no fight was played";
    EXPECT_EQ(trace, readFile(out.file("replay.jsonl"))) << c.what << ": the traces differ";
    EXPECT_EQ(readFile(out.file("final.png")), readFile(out.file("replay.png")))
        << c.what << ": the final pictures differ";
    EXPECT_EQ(readFile(window.file("fin.slf")), readFile(replay.file("fin.slf")))
        << c.what << ": the saved tables differ";
    if (std::string(c.mode) == "win") {
        EXPECT_NE(readFile(window.file("fin.slf")), readFile(generatedData() + "/fin.slf"))
            << "the win was not saved";
    }
}

// The mode doubles as the test name's suffix, so it must be unique among the sessions and hold
// only characters googletest accepts in a name.
INSTANTIATE_TEST_SUITE_P(
    Sessions, WindowReplay,
    ::testing::Values(WindowSession{"a won fight and a typed name", "0", "win"},
                      WindowSession{"closed in the middle of a fight", "1", "close"}),
    [](const auto& info) { return std::string(info.param.mode); });

} // namespace

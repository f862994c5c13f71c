// slftool_usage_test.cpp — a wrong command line, whichever command it names, is answered with
// that command's usage line and status 2 before any file is touched; no command line at all, or
// an unknown command, gets the list of every command.
#include <gtest/gtest.h>

#include "slftool_test_support.h"

namespace {

// Runs slftool with a table of wrong command lines and compares its exit status and whole output
// with the expected text. Standard output and standard error are captured together, so an extra
// message on either fails the comparison. A second round covers command lines that name no valid
// command and expects the full list, whose contents depend on whether the build has the view
// command.
const char* const RenderUsage =
    "usage: slftool render FILE.slf SEQ OUTDIR [--dx N] [--dy N] [--gif OUT.gif]\n"
    "  writes OUTDIR/step-0000.png, step-0001.png, ... (OUTDIR '-' writes none)\n"
    "  a scene without a background section is rendered over black (index 0)\n";
const char* const SheetUsage = "usage: slftool sheet FILE.slf OUT.png [--scale N] [--opaque]\n";

} // namespace

TEST(SlftoolUsage, EveryWrongCommandLineGetsItsCommandsUsage) {
    // Skips the test when the program is not built; otherwise every case would fail with status
    // -1.
    REQUIRE_SLFTOOL();
    struct Case {
        std::vector<std::string> args;
        std::string usage;
    };
    // No file named here exists: a command that ran would say "read error" with status 10.
    const Case cases[] = {
        {{"info"}, "usage: slftool info FILE.slf\n"},
        {{"info", "a.slf", "b"}, "usage: slftool info FILE.slf\n"},
        {{"check"}, "usage: slftool check FILE.slf\n"},
        {{"check", "a.slf", "b"}, "usage: slftool check FILE.slf\n"},
        {{"render", "a.slf", "0"}, RenderUsage},
        {{"render", "a.slf", "x", "out"}, RenderUsage},
        {{"render", "a.slf", "0", "out", "--dx"}, RenderUsage},
        {{"render", "a.slf", "0", "out", "--dy", "1x"}, RenderUsage},
        {{"render", "a.slf", "0", "out", "--gif"}, RenderUsage},
        {{"render", "a.slf", "0", "out", "--size", "2"}, RenderUsage},
        {{"render", "a.slf", "0", "out", "--dx", "40000"}, "slftool: offsets are 16-bit numbers\n"},
        {{"sheet", "a.slf"}, SheetUsage},
        {{"sheet", "a.slf", "b.png", "--scale", "9"}, SheetUsage},
        {{"sheet", "a.slf", "b.png", "--opaque", "x"}, SheetUsage},
        {{"extract", "a.slf"}, "usage: slftool extract FILE.slf DIR\n"},
        {{"extract", "a.slf", "dir", "c"}, "usage: slftool extract FILE.slf DIR\n"},
        {{"build", "dir"}, "usage: slftool build DIR OUT.slf\n"},
        {{"build", "dir", "b.slf", "c"}, "usage: slftool build DIR OUT.slf\n"},
        {{"install", "src"}, "usage: slftool install SRC_DATA_DIR DEST_DIR\n"},
        {{"install", "src", "dest", "c"}, "usage: slftool install SRC_DATA_DIR DEST_DIR\n"},
#ifdef SLFTOOL_HAS_VIEW
        {{"view"}, "usage: slftool view FILE.slf\n"},
        {{"view", "a.slf", "b"}, "usage: slftool view FILE.slf\n"},
#endif
    };
    // The checks in this loop do not stop the test, so one run reports every failing command line.
    for (const Case& c : cases) {
        ToolRun run = runSlftool(c.args);
        // The arguments joined with spaces, used only to tell in a failure message which case it
        // was.
        std::string line;
        for (const std::string& a : c.args)
            line += " " + a;
        EXPECT_EQ(run.status, 2) << line << ": " << run.output;
        // Equality, not a search: usage text followed by a read error would fail here. The 40000
        // offset case expects its own message, since a signed 16-bit number ends at 32,767.
        EXPECT_EQ(run.output, c.usage) << line;
    }

    // No command, or one the toolkit does not have: every command's line.
    std::string list = "usage:\n"
                       "  slftool info FILE.slf\n"
                       "  slftool render FILE.slf SEQ OUTDIR [--dx N] [--dy N] [--gif OUT.gif]\n";
#ifdef SLFTOOL_HAS_VIEW
    // The order of the appended pieces matters because the list is compared as one string: view
    // stands between render and check.
    list += "  slftool view FILE.slf\n";
#endif
    list += "  slftool check FILE.slf\n"
            "  slftool sheet FILE.slf OUT.png [--scale N] [--opaque]\n"
            "  slftool extract FILE.slf DIR\n"
            "  slftool build DIR OUT.slf\n"
            "  slftool install SRC_DATA_DIR DEST_DIR\n";
    // The first entry is an empty argument list, so the program gets only its own name. The
    // upper-case INFO must be refused as unknown, which keeps command names case-sensitive.
    const std::vector<std::string> lists[] = {{}, {"nosuch"}, {"INFO", "a.slf"}};
    for (const auto& args : lists) {
        ToolRun run = runSlftool(args);
        // An empty list has no args[0] to print, so the message needs its own text for that case.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "no arguments" : args[0]);
        EXPECT_EQ(run.output, list) << (args.empty() ? "no arguments" : args[0]);
    }
}

// slftool — inspect, render, check, take apart and build scene files, and install them for play.
//
//   info     the header, sections, counts and every problem found
//   render   each step of a sequence as an indexed PNG (and a GIF)
//   view     plays the scene's sequences in a window
//   check    the loader's checks and what the game needs of the file
//   sheet    every image on one labelled contact sheet
//   extract  a manifest and one PNG per picture
//   build    the reverse of extract
//   install  installs the scene files, keeping saved high scores
//
// The table below is the one place a command's usage line and argument count are written: every
// wrong command line, whichever command it names, is answered from it with UsageStatus.
#include <cstdio>
#include <cstring>

#include "tools/slftool/commands.h"

namespace {

const SlftoolCommand commands[] = {
    {"info", "FILE.slf", nullptr, 1, 1, cmdInfo},
    {"render", "FILE.slf SEQ OUTDIR [--dx N] [--dy N] [--gif OUT.gif]",
     "  writes OUTDIR/step-0000.png, step-0001.png, ... (OUTDIR '-' writes none)\n"
     "  a scene without a background section is rendered over black (index 0)\n",
     3, OptionsFollow, cmdRender},
#ifdef SLFTOOL_VIEW
    {"view", "FILE.slf", nullptr, 1, 1, cmdView},
#endif
    {"check", "FILE.slf", nullptr, 1, 1, cmdCheck},
    {"sheet", "FILE.slf OUT.png [--scale N] [--opaque]", nullptr, 2, OptionsFollow, cmdSheet},
    {"extract", "FILE.slf DIR", nullptr, 2, 2, cmdExtract},
    {"build", "DIR OUT.slf", nullptr, 2, 2, cmdBuild},
    {"install", "SRC_DATA_DIR DEST_DIR", nullptr, 2, 2, cmdInstall},
};

int usage() {
    std::fprintf(stderr, "usage:\n");
    for (const SlftoolCommand& c : commands)
        std::fprintf(stderr, "  slftool %s %s\n", c.name, c.synopsis);
    return UsageStatus;
}

int commandUsage(const SlftoolCommand& c) {
    std::fprintf(stderr, "usage: slftool %s %s\n", c.name, c.synopsis);
    if (c.notes)
        std::fputs(c.notes, stderr);
    return UsageStatus;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    for (const SlftoolCommand& c : commands) {
        if (std::strcmp(argv[1], c.name) != 0)
            continue;
        int count = argc - 2;
        if (count < c.minArgs || count > c.maxArgs)
            return commandUsage(c);
        int status = c.run(count, argv + 2);
        return status == WrongArguments ? commandUsage(c) : status;
    }
    return usage();
}

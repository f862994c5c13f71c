// slftool — inspect, render, check, take apart and build scene files, and install them for play.
//
//   slftool info FILE.slf                 the header, sections, counts and every problem found
//   slftool render FILE.slf SEQ OUTDIR    each step of a sequence as an indexed PNG (and a GIF)
//   slftool view FILE.slf                 plays the scene's sequences in a window
//   slftool check FILE.slf                the loader's checks and what the game needs of the file
//   slftool sheet FILE.slf OUT.png        every image on one labelled contact sheet
//   slftool extract FILE.slf DIR          a manifest and one PNG per picture
//   slftool build DIR OUT.slf             the reverse of extract
//   slftool install SRC_DIR DEST_DIR      installs the scene files, keeping saved high scores
#include <cstdio>
#include <cstring>

#include "tools/slftool/commands.h"

namespace {

const SlftoolCommand commands[] = {
    {"info", "FILE.slf", cmdInfo},
    {"render", "FILE.slf SEQ OUTDIR [--dx N] [--dy N] [--gif OUT.gif]", cmdRender},
#ifdef SLFTOOL_VIEW
    {"view", "FILE.slf", cmdView},
#endif
    {"check", "FILE.slf", cmdCheck},
    {"sheet", "FILE.slf OUT.png [--scale N] [--opaque]", cmdSheet},
    {"extract", "FILE.slf DIR", cmdExtract},
    {"build", "DIR OUT.slf", cmdBuild},
    {"install", "SRC_DATA_DIR DEST_DIR", cmdInstall},
};

void usage() {
    std::fprintf(stderr, "usage:\n");
    for (const SlftoolCommand& c : commands)
        std::fprintf(stderr, "  slftool %s %s\n", c.name, c.usage);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
        return 2;
    }
    for (const SlftoolCommand& c : commands) {
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2);
    }
    usage();
    return 2;
}

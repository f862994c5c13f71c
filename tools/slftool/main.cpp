// slftool — inspect, render and build scene files.
//
//   slftool info FILE.slf                 the header, sections, counts and every problem found
//   slftool render FILE.slf SEQ OUTDIR    each step of a sequence as an indexed PNG
//   slftool view FILE.slf                 plays the scene's sequences in a window
//   (and the commands registered below by the other slftool_*.cpp files)
#include <cstdio>
#include <cstring>

#include "tools/slftool/commands.h"

namespace {

const SlftoolCommand commands[] = {
    {"info", "FILE.slf", cmdInfo},
    {"render", "FILE.slf SEQ OUTDIR [--dx N] [--dy N]", cmdRender},
#ifdef SLFTOOL_VIEW
    {"view", "FILE.slf", cmdView},
#endif
#ifdef SLFTOOL_TOOLKIT
    SLFTOOL_TOOLKIT_COMMANDS
#endif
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
    for (const SlftoolCommand& c : commands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2);
    usage();
    return 2;
}

// commands.h — the slftool commands. Each takes the arguments after its name.
#pragma once

struct SlftoolCommand {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

int cmdInfo(int argc, char** argv);
int cmdRender(int argc, char** argv);
int cmdView(int argc, char** argv);

// The modder's toolkit (sheet, extract, build, check) lives in toolkit_commands.h when present.
#if __has_include("tools/slftool/toolkit_commands.h")
#include "tools/slftool/toolkit_commands.h"
#define SLFTOOL_TOOLKIT 1
#endif

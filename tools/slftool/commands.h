// commands.h — the slftool commands and the exit statuses they share. The table of commands in
// main.cpp holds each one's usage line and how many arguments it takes, and checks that count
// before the command runs (a command of a fixed count leaves argc unnamed); a command takes the
// arguments after its name and returns the program's exit status.
#pragma once

#include <climits>

// 2: the arguments are wrong (the usage line is printed). A file the game would refuse, or one
// that cannot be read at all, gets the game's own 10 (reportRefusal in scene_file.h).
constexpr int UsageStatus = 2;
// What a command returns when it finds its arguments wrong (an unknown option, a bad number):
// main prints that command's usage and exits with UsageStatus.
constexpr int WrongArguments = -1;

// No upper bound on the arguments: options follow them, and the command reads those itself.
constexpr int OptionsFollow = INT_MAX;

struct SlftoolCommand {
    const char* name;
    const char* synopsis; // the arguments, as the usage line shows them
    const char* notes;    // lines printed under the command's own usage line, or nullptr
    int minArgs, maxArgs;
    int (*run)(int argc, char** argv);
};

int cmdInfo(int argc, char** argv);
int cmdRender(int argc, char** argv);
int cmdView(int argc, char** argv);
int cmdCheck(int argc, char** argv);
int cmdSheet(int argc, char** argv);
int cmdExtract(int argc, char** argv);
int cmdBuild(int argc, char** argv);
int cmdInstall(int argc, char** argv);

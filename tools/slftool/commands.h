// commands.h — the slftool commands. Each takes the arguments after its name and returns the
// program's exit status.
#pragma once

struct SlftoolCommand {
    const char* name;
    const char* usage;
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

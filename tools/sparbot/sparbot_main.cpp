// sparbot_main.cpp — sparbot: a model of a person who has learned the fight plays each opponent
// at three reaction bands on the headless game and prints how it went.
//
//   sparbot [--data DIR] [--fights N] [--seed S] [--opponent 0|1|2] [--band 0|1|2]
//               [--guard-drop N]
//
// The same options give the same table on every run.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/scene_contract.h"
#include "spar_table.h"

namespace {

// Parses the options, checks that the fight files can be read, then plays and prints one table
// line for each chosen pair of opponent and band. The options are all checked before a fight
// starts, and the ranges enforced there are what let main narrow the values to int later. The exit
// status is 2 for a bad option, 1 for an unreadable file and 0 otherwise.
const char* const usageText =
    "usage: sparbot [--data DIR] [--fights N] [--seed S] [--opponent 0|1|2] [--band 0|1|2]\n"
    "  --data DIR       where drn.slf, rck.slf and brg.slf are (default: here)\n"
    "  --fights N       fights for each opponent and band (default 20)\n"
    "  --seed S         seed of the reactions and of the fights (default 1)\n"
    "  --opponent O     only this opponent: 0 DARO, 1 ROKKA, 2 BRIGA\n"
    "  --band B         only this band: 0 250-400 ms, 1 350-500 ms, 2 450-600 ms\n"
    "  --guard-drop N   take the last N frames of the guard as the sight of it coming down\n"
    "                   (0: the first idle picture after it), instead of the drawn ones\n";

// Takes the text only if strtol uses all of it and the value lies in lo to hi, both included. On
// failure out keeps its earlier value.
bool number(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string data = ".";
    // -1 stands for an option not given: no filter for the opponent and the band, and the drawn
    // guard frames for guardDrop.
    long fights = 20, seed = 1, onlyOpponent = -1, onlyBand = -1, guardDrop = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
        // Past --help, every option needs a value. A missing one leaves ok false, and the branches
        // below keep it so.
        bool ok = i + 1 < argc;
        const char* value = ok ? argv[++i] : "";
        if (arg == "--data") {
            data = value;
        } else if (arg == "--fights") {
            ok = ok && number(value, 1, 100000, fights);
        } else if (arg == "--seed") {
            ok = ok && number(value, 0, 2147483647, seed);
        } else if (arg == "--opponent") {
            ok = ok && number(value, 0, 2, onlyOpponent);
        } else if (arg == "--guard-drop") {
            ok = ok && number(value, 0, 100, guardDrop);
        } else if (arg == "--band") {
            ok = ok && number(value, 0, 2, onlyBand);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "sparbot: bad option %s\n%s", arg.c_str(), usageText);
            return 2;
        }
    }
    // All the files are checked, even when --opponent picks a single one, and before the header,
    // so a wrong folder prints no part of a table.
    for (const char* f : contract::fight::Files) {
        if (access((data + "/" + f).c_str(), R_OK) != 0) {
            std::fprintf(stderr, "sparbot: cannot read %s/%s\n", data.c_str(), f);
            return 1;
        }
    }
    std::printf("%s\n", spar::tableHeader().c_str());
    for (int o = 0; o < 3; ++o) {
        if (onlyOpponent >= 0 && o != onlyOpponent)
            continue;
        for (int b = 0; b < 3; ++b) {
            if (onlyBand >= 0 && b != onlyBand)
                continue;
            spar::SparCell cell =
                spar::sparCell(data, o, b, int(fights), uint64_t(seed), int(guardDrop));
            std::printf("%s\n", spar::tableLine(o, b, cell).c_str());
            // A cell can take many fights, so its line is pushed out at once, also when stdout is
            // a pipe or a file.
            std::fflush(stdout);
        }
    }
    return 0;
}

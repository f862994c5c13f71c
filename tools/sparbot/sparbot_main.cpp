// sparbot_main.cpp — sparbot: a model of a person who has learned the fight plays each opponent
// at three reaction bands on the headless game and prints how it went.
//
//   sparbot [--data DIR] [--fights N] [--seed S] [--opponent 0|1|2] [--band 0|1|2]
//               [--guard-drop N] [--timing COUNTS]
//
// The same options give the same table on every run. --timing draws the one opponent's fight
// to other frame counts (into a folder of its own, removed after) and plays that instead, so a
// search over timings needs no rebuild.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/scene_contract.h"
#include "fight_scene.h"
#include "spar_table.h"

namespace {

// Reads the options, plays the chosen pairs of opponent and reaction band, and prints a table row
// for each. A bad option ends the run with status 2 before any fight. With --timing, drawTrial
// writes one fight file into a temporary folder, which stands in for the data folder until main
// removes it at the end. Otherwise the three fight files must be readable before the header is
// printed. The rows come from sparCell and tableLine.
const char* const usageText =
    "usage: sparbot [--data DIR] [--fights N] [--seed S] [--opponent 0|1|2] [--band 0|1|2]\n"
    "  --data DIR       where drn.slf, rck.slf and brg.slf are (default: here)\n"
    "  --fights N       fights for each opponent and band (default 20)\n"
    "  --seed S         seed of the reactions and of the fights (default 1)\n"
    "  --opponent O     only this opponent: 0 DARO, 1 ROKKA, 2 BRIGA\n"
    "  --band B         only this band: 0 250-400 ms, 1 350-500 ms, 2 450-600 ms\n"
    "  --guard-drop N   take the last N frames of the guard as the sight of it coming down\n"
    "                   (0: the first idle picture after it), instead of the drawn ones\n"
    "  --timing COUNTS  with --opponent: draw that fight to these frame counts first, ten\n"
    "                   numbers with commas: attack4,attack5,strike,exchange2,exchange3,\n"
    "                   swing,special,guard,guardDrop,idle (as in fight_timing.h)\n";

// Takes the whole text or nothing: "20x", an empty text, an overflow or a value outside lo to hi
// is refused, and out then keeps what it held.
bool number(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// Ten counts, each with the least the fight's drawing needs.
bool timingList(const char* text, gen::FightTiming& t) {
    // Same order as COUNTS in the usage text and as the minimums in least; moving one means moving
    // all three.
    int* const field[10] = {&t.attack4, &t.attack5, &t.strike, &t.exchange2, &t.exchange3,
                            &t.swing,   &t.special, &t.guard,  &t.guardDrop, &t.idle};
    const long least[10] = {6, 6, 2, 4, 4, 3, 11, 2, 0, 1};
    const char* p = text;
    for (int i = 0; i < 10; ++i) {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 10);
        if (errno != 0 || end == p || v < least[i] || v > 60)
            return false;
        *field[i] = int(v);
        // A comma must follow each of the first nine counts and the end of the text the tenth, so
        // nine or eleven counts are refused.
        if (*end != (i == 9 ? 0 : ','))
            return false;
        p = end + 1;
    }
    // A guard of 10 allows a guardDrop of 8 at most: two guard frames or more come before the
    // drop.
    return t.guard >= t.guardDrop + 2;
}

// The opponent's fight drawn to `t` into a fresh folder; its path, or "" if it failed.
std::string drawTrial(int opponent, const gen::FightTiming& t) {
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/sparbot-XXXXXX";
    // mkdtemp replaces the X's inside dir itself, so from here dir names the new folder.
    if (!mkdtemp(dir.data()))
        return "";
    std::vector<uint8_t> bytes = gen::buildFightScene(opponent, t);
    std::string path = dir + "/" + contract::fight::Files[opponent];
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may fail to be written only at the close, so its result counts too. fclose
    // stands before ok so that it runs even after a short write.
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(path.c_str());
        rmdir(dir.c_str());
        return "";
    }
    return dir;
}

} // namespace

int main(int argc, char** argv) {
    std::string data = ".";
    long fights = 20, seed = 1, onlyOpponent = -1, onlyBand = -1, guardDrop = -1;
    bool trying = false;
    gen::FightTiming trial{};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
        // Past the help options each one takes a value, consumed before the name is looked at;
        // with none left, ok is false and the option is refused.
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
        } else if (arg == "--timing") {
            ok = ok && timingList(value, trial);
            trying = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "sparbot: bad option %s\n%s", arg.c_str(), usageText);
            return 2;
        }
    }
    if (trying && onlyOpponent < 0) {
        std::fprintf(stderr, "sparbot: --timing needs --opponent\n%s", usageText);
        return 2;
    }
    if (trying) {
        data = drawTrial(int(onlyOpponent), trial);
        if (data.empty()) {
            std::fprintf(stderr, "sparbot: cannot draw the fight to try\n");
            return 1;
        }
        // Left at -1, sparFight would take the drop from gen::fightTiming instead of the trial's
        // count. An explicit --guard-drop still wins.
        if (guardDrop < 0)
            guardDrop = trial.guardDrop;
    }
    // All three files are checked even with --opponent. A trial folder holds just the one drawn,
    // so the check is skipped for it.
    for (int o = 0; o < 3 && !trying; ++o) {
        const char* f = contract::fight::Files[o];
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
            // Shows each row as its cell finishes, also when the output goes to a pipe.
            std::fflush(stdout);
        }
    }
    if (trying) {
        // rmdir takes only an empty folder, so the file goes first. A return added between
        // drawTrial and here would leave both behind.
        std::remove((data + "/" + contract::fight::Files[onlyOpponent]).c_str());
        rmdir(data.c_str());
    }
    return 0;
}

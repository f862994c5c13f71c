// main.cpp — slfgen: draws the game's six scene files into the given folder, with the note that
// says fin.slf's table is this build's default (scene/table_note.h), so `slftool install` can
// tell the build's own table from records a player saved.
// Usage: slfgen OUTDIR; for the artist: slfgen --poses DIR (pose sheet and results screen),
// slfgen --render FILE SEQ DIR (the steps of a sequence as PNGs).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/scene_contract.h"
#include "fight_scene.h"
#include "finale_scene.h"
#include "intro_scene.h"
#include "preview.h"
#include "scene/table_note.h"
#include "title_scene.h"

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--poses") == 0) {
        gen::writePoseSheet(argv[2]);
        gen::writeResultsPreview(argv[2]);
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--render") == 0) {
        char* end = nullptr;
        long number = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end || number < 0 || number > 32767) {
            std::fprintf(stderr, "slfgen: the sequence number must be 0 to 32767\n");
            return 2;
        }
        return gen::renderSequence(argv[2], int(number), argv[4]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: slfgen OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    const char* const* fights = contract::fight::Files;
    for (int i = 0; i < 3; ++i) {
        if (!writeFile(dir + "/" + fights[i], gen::buildFightScene(i))) {
            std::fprintf(stderr, "slfgen: cannot write %s/%s\n", dir.c_str(), fights[i]);
            return 1;
        }
    }
    std::vector<uint8_t> fin = gen::buildFinaleScene();
    TableNote note{};
    if (!makeTableNote(fin.data(), uint32_t(fin.size()), note)) {
        std::fprintf(stderr, "slfgen: fin.slf has no high-score table the game can save into\n");
        return 1;
    }
    std::vector<uint8_t> noteBytes(TableNoteBytes);
    writeTableNote(note, noteBytes.data());
    if (!writeFile(dir + "/" + contract::start1::File, gen::buildTitleScene()) ||
        !writeFile(dir + "/" + contract::start2::File, gen::buildIntroScene()) ||
        !writeFile(dir + "/" + contract::fin::File, fin) ||
        !writeFile(dir + "/.fin.slf.default-table", noteBytes)) {
        std::fprintf(stderr, "slfgen: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}

// cmd_install.cpp — `slftool install`: puts a build's six scene files into the folder the game
// runs in, without losing the player's high scores.
//
// The high-score table lives in the first 51 pixel bytes of fin.slf's image 16, and the game saves
// it into the installed file. A new build's fin.slf carries the default table; when the installed
// table differs from that default, the player has saved records, and the new fin.slf is written
// with the installed table in it. An installed fin.slf whose table cannot be found is kept beside
// the new one as fin.slf.old rather than overwritten. The default table of every installed
// fin.slf is noted beside it, so that a newer build with a different default table does not
// mistake the old default for saved records. Every file is written under a temporary
// name and renamed into place, so an interrupted install leaves whole files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/slftool/commands.h"
#include "tools/slftool/scene_file.h"

namespace {

constexpr int TableImage = 16;
constexpr uint32_t TableBytes = 51;
// Beside the installed files: the default table of the installed fin.slf, as its build made it.
const char* const DefaultTableName = ".fin.slf.default-table";
const char* const SceneNames[6] = {"start1.slf", "start2.slf", "drn.slf",
                                   "rck.slf",    "brg.slf",    "fin.slf"};

// Where the table lies in the file, or 0 when the scene has none.
uint32_t tablePosition(const SceneFile& file) {
    if (file.report.result != LoadResult::Ok || file.scene->imageCount <= TableImage)
        return 0;
    Image image = sceneImage(*file.scene, TableImage);
    if (uint32_t(image.width()) * image.height() < TableBytes)
        return 0;
    return imageFilePosition(*file.scene, TableImage) + slf::ImageHeaderBytes;
}

bool writeInPlace(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temporary = dirName(path) + "/." + baseName(path) + ".new";
    if (!writeFileBytes(temporary, bytes)) {
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The new fin.slf's bytes with the installed table carried over when the player saved one.
bool finBytes(const std::string& dest, const SceneFile& fresh, std::vector<uint8_t>& out) {
    out = fresh.bytes;
    std::string installedPath = dest + "/fin.slf";
    std::vector<uint8_t> probe;
    if (!readFileBytes(installedPath, probe))
        return true; // nothing installed yet
    uint32_t at = tablePosition(fresh);
    auto installed = openScene(installedPath);
    uint32_t from = tablePosition(*installed);
    if (from == 0) {
        std::string kept = dest + "/fin.slf.old";
        if (std::rename(installedPath.c_str(), kept.c_str()) != 0) {
            std::fprintf(stderr,
                         "slftool: %s has no high-score table the game can read, and it "
                         "cannot be moved aside; nothing installed\n",
                         installedPath.c_str());
            return false;
        }
        std::printf("%s: no readable high-score table; kept as %s\n", installedPath.c_str(),
                    kept.c_str());
        return true;
    }
    const uint8_t* saved = installed->bytes.data() + from;
    // The default the installed file came with, when an earlier install noted it; otherwise the
    // new build's default stands for it.
    std::vector<uint8_t> noted;
    const uint8_t* defaultTable = fresh.bytes.data() + at;
    if (readFileBytes(dest + "/" + DefaultTableName, noted) && noted.size() == TableBytes)
        defaultTable = noted.data();
    if (std::memcmp(saved, defaultTable, TableBytes) == 0) {
        std::printf("fin.slf: the installed high-score table is the default one\n");
        return true;
    }
    std::memcpy(out.data() + at, saved, TableBytes);
    std::printf("fin.slf: carried the saved high-score table over\n");
    return true;
}

} // namespace

int cmdInstall(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: slftool install SRC_DATA_DIR DEST_DIR\n");
        return 2;
    }
    std::string source = argv[0], dest = argv[1];
    // Every new file must load before anything is touched.
    std::unique_ptr<SceneFile> fresh[6];
    for (int i = 0; i < 6; ++i) {
        fresh[i] = openScene(source + "/" + SceneNames[i]);
        if (fresh[i]->report.result != LoadResult::Ok) {
            std::fprintf(stderr, "slftool: %s/%s: %s (%s); nothing installed\n", source.c_str(),
                         SceneNames[i], loaderMessage(fresh[i]->report.result),
                         fresh[i]->report.problem);
            return 1;
        }
    }
    if (tablePosition(*fresh[5]) == 0) {
        std::fprintf(stderr,
                     "slftool: %s/fin.slf has no high-score table (image 16 of at least "
                     "51 pixels); nothing installed\n",
                     source.c_str());
        return 1;
    }
    std::error_code made;
    std::filesystem::create_directories(dest, made);
    if (made) {
        std::fprintf(stderr, "slftool: cannot make %s: %s\n", dest.c_str(), made.message().c_str());
        return 1;
    }
    for (int i = 0; i < 6; ++i) {
        std::vector<uint8_t> bytes = fresh[i]->bytes;
        if (i == 5 && !finBytes(dest, *fresh[i], bytes))
            return 1;
        std::string to = dest + "/" + SceneNames[i];
        if (!writeInPlace(to, bytes)) {
            std::fprintf(stderr, "slftool: cannot write %s: %s\n", to.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    uint32_t at = tablePosition(*fresh[5]);
    std::vector<uint8_t> table(fresh[5]->bytes.begin() + at,
                               fresh[5]->bytes.begin() + at + TableBytes);
    if (!writeInPlace(dest + "/" + DefaultTableName, table))
        std::fprintf(stderr, "slftool: cannot note the default high-score table in %s\n",
                     dest.c_str());
    std::printf("installed the six scene files in %s\n", dest.c_str());
    return 0;
}

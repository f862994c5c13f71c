// cmd_install.cpp — `slftool install`: puts a build's six scene files into the folder the game
// runs in, without losing the player's high scores.
//
// The high-score table lives in the first 51 pixel bytes of fin.slf's image 16, and the game saves
// it into the installed file. A build's fin.slf carries its default table; when the installed
// table differs from the default it was installed with, the player has saved records, and the new
// fin.slf is written with the installed table in it.
//
// Which table is a build's default is never guessed from a fin.slf, which may hold a player's
// records (the game saves into the fin.slf of whatever folder it runs in). It is read from the
// note beside the files (.fin.slf.default-table, scene/table_note.h): slfgen writes one beside the
// files it draws, and install writes one beside the files it installs, so a build's folder, the
// installed folder and a backup of it with its note all say which default their fin.slf came
// with. A note counts only beside the fin.slf of its own build. A folder without one (a backup of
// the scene files only) gives no default: its table comes in as it is, no note is written, and
// the next install from a build keeps that table as saved records unless it is that build's
// default. So the note only ever holds a table a build made, never a player's.
//
// Everything is decided before anything is written: the six new files and each note are read
// once, and the installed fin.slf is read once, through the very descriptor that holds its lock (a
// game saving meanwhile waits). Only "no such file" means nothing is installed; an installed
// fin.slf that cannot be read stops the install. An installed fin.slf that the game would refuse
// is kept beside the new one, as fin.slf.old or the next free fin.slf.old.N, and a table still
// readable in it is carried over. Every file is written whole under a temporary name first and
// then renamed into place; the lock on the installed fin.slf is held until the last rename, and
// taken again when another install renamed a new fin.slf in while this one waited for it. A folder
// is never installed into itself (the same device and inode under two names). Each install also
// removes the temporaries that interrupted installs left in the folder (stale_temporaries.h).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/scene_contract.h"
#include "scene/file_identity.h"
#include "scene/scene_check.h"
#include "scene/score_carrier.h"
#include "scene/table_note.h"
#include "tools/slftool/commands.h"
#include "tools/slftool/scene_file.h"
#include "tools/slftool/stale_temporaries.h"

namespace {

namespace fin = contract::fin;

constexpr uint32_t TableBytes = fin::ScoreTableBytes;
constexpr int FinIndex = contract::FinIndex;
const char* const DefaultTableName = ".fin.slf.default-table";
constexpr const auto& SceneNames = contract::SceneFiles;
constexpr int InstalledOpenTries = 5;

using Table = std::vector<uint8_t>;

// The table of a fin.slf the loader takes, or an empty one when it has none.
Table tableOf(const SceneFile& file) {
    if (file.report.result != LoadResult::Ok)
        return {};
    ScoreCarrier c = findScoreCarrier(file.bytes.data(), uint32_t(file.bytes.size()));
    if (c.state == CarrierState::Missing)
        return {};
    return Table(file.bytes.begin() + c.table, file.bytes.begin() + c.table + TableBytes);
}

// Rows as the game writes them: a name of letters and spaces ended by a zero, a time that is
// not negative and 0 to 32 cells lost. Garbage from a damaged file is none of that.
bool looksLikeATable(const uint8_t* t) {
    bool any = false;
    for (int row = 0; row < fin::ScoreRows; ++row) {
        const uint8_t* r = t + row * fin::ScoreEntryBytes;
        int end = 0;
        while (end < fin::ScoreNameBytes && r[end] != 0)
            ++end;
        if (end == fin::ScoreNameBytes)
            return false;
        for (int i = 0; i < end; ++i) {
            if (!(r[i] == ' ' || (r[i] >= 'A' && r[i] <= 'Z') || (r[i] >= 'a' && r[i] <= 'z')))
                return false;
        }
        int16_t seconds = slf::readS16(r + fin::ScoreSecondsAt);
        int16_t damage = slf::readS16(r + fin::ScoreDamageAt);
        if (seconds < 0 || damage < 0 || damage > contract::fight::EnergyCells)
            return false;
        any = any || seconds > 0;
    }
    return any;
}

// A table still readable in a fin.slf the game refuses: where its own header and image table
// say, or else where the new build keeps it.
Table tableInRefused(const std::vector<uint8_t>& bytes, uint32_t freshTable) {
    uint64_t places[2] = {0, freshTable};
    if (bytes.size() >= slf::HeaderBytes) {
        SceneLayout l = sceneLayout(bytes.data());
        uint64_t entry = l.imageTable + fin::ScoreImage * slf::ImageEntryBytes;
        if (l.imageRecords > uint32_t(fin::ScoreImage) &&
            entry + slf::ImageEntryBytes <= bytes.size()) {
            places[0] = l.data + slf::read32(bytes.data() + entry + slf::ImageEntryImage) +
                        slf::ImageHeaderBytes;
        }
    }
    for (uint64_t at : places) {
        if (at > 0 && at + TableBytes <= bytes.size() && looksLikeATable(bytes.data() + at))
            return Table(bytes.begin() + long(at), bytes.begin() + long(at + TableBytes));
    }
    return {};
}

// The note in the folder, read once. False when there is none, or only an older bare table,
// which may have been a player's.
bool readNote(const std::string& dir, TableNote& note) {
    std::vector<uint8_t> bytes;
    return readRegularFile(dir + "/" + DefaultTableName, TableNoteBytes, bytes) == ReadStatus::Ok &&
           readTableNote(bytes.data(), uint32_t(bytes.size()), note);
}

// The default the note holds for this fin.slf, or an empty table when the note is of another
// build (or there is none).
Table defaultFor(bool noted, const TableNote& note, const std::vector<uint8_t>& fin) {
    if (!noted || !noteIsOf(note, fin.data(), uint32_t(fin.size())))
        return {};
    return Table(note.table, note.table + TableBytes);
}

struct Plan {
    std::vector<uint8_t> files[6];
    Table buildDefault; // what the note will say; empty: no build's default is known, no note
    std::string aside;  // where a refused fin.slf goes, or ""
    std::string message;
};

// The next free name for a refused fin.slf: fin.slf.old, then fin.slf.old.1, .2, ...
std::string freeAsideName(const std::string& dest, int from = 0) {
    for (int n = from;; ++n) {
        std::string name = dest + "/fin.slf.old" + (n == 0 ? "" : "." + std::to_string(n));
        struct stat st;
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT)
            return name;
    }
}

// Whether path still names the file open as fd.
bool namesOpenFile(const std::string& path, int fd) {
    uint64_t namedDevice = 0, namedInode = 0, openDevice = 0, openInode = 0;
    return slf::pathIdentity(path.c_str(), namedDevice, namedInode) &&
           slf::fileIdentity(fd, openDevice, openInode) && namedDevice == openDevice &&
           namedInode == openInode;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "slftool: %s; nothing installed\n", text.c_str());
    return 1;
}

// Moves the refused fin.slf aside without ever overwriting an earlier one: a second name is made
// first (link fails rather than replace), and the new fin.slf then takes the first.
bool keepAside(const std::string& installed, std::string& aside, const std::string& dest) {
    for (int tries = 0; tries < 1000; ++tries) {
        if (::link(installed.c_str(), aside.c_str()) == 0)
            return true;
        if (errno != EEXIST)
            return false;
        aside = freeAsideName(dest, tries + 1);
    }
    return false;
}

} // namespace

int cmdInstall(int /*argc*/, char** argv) {
    std::string source = argv[0], dest = argv[1];
    // Every new file must load before anything is touched.
    std::unique_ptr<SceneFile> fresh[6];
    for (int i = 0; i < 6; ++i) {
        fresh[i] = openScene(source + "/" + SceneNames[i]);
        if (fresh[i]->report.result != LoadResult::Ok) {
            return fail(source + "/" + SceneNames[i] + ": " +
                        loaderMessage(fresh[i]->report.result) + " (" + fresh[i]->report.problem +
                        ")");
        }
    }
    const SceneFile& newFin = *fresh[FinIndex];
    ScoreCarrier carrier = findScoreCarrier(newFin.bytes.data(), uint32_t(newFin.bytes.size()));
    if (carrier.state != CarrierState::Ok)
        return fail(source + "/fin.slf cannot keep high scores: " + carrier.problem);
    Plan plan;
    for (int i = 0; i < 6; ++i)
        plan.files[i] = fresh[i]->bytes;
    // The table the new fin.slf holds: its build's default, or a player's.
    Table newTable(newFin.bytes.begin() + carrier.table,
                   newFin.bytes.begin() + carrier.table + TableBytes);

    struct stat destStat;
    if (::stat(dest.c_str(), &destStat) == 0 && !S_ISDIR(destStat.st_mode))
        return fail(dest + " is not a folder");

    // Installing a folder into itself would take the player's fin.slf for the build's.
    uint64_t sourceDevice = 0, sourceInode = 0, destDevice = 0, destInode = 0;
    if (slf::pathIdentity(source.c_str(), sourceDevice, sourceInode) &&
        slf::pathIdentity(dest.c_str(), destDevice, destInode) && sourceDevice == destDevice &&
        sourceInode == destInode)
        return fail(source + " and " + dest + " are the same folder");

    // The installed fin.slf, read once, under the lock a saving game takes, and held until every
    // file is renamed into place: a game that saves meanwhile waits, then finds the new fin.slf.
    std::string installedPath = dest + "/" + fin::File;
    int lockFd = -1;
    for (int attempt = 0; attempt < InstalledOpenTries; ++attempt) {
        lockFd = ::open(installedPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (lockFd < 0 && errno != ENOENT)
            return fail(installedPath + " cannot be read: " + std::strerror(errno));
        if (lockFd < 0)
            break;
        if (::flock(lockFd, LOCK_EX) != 0) {
            std::string why = std::strerror(errno);
            ::close(lockFd);
            return fail(installedPath + " cannot be locked: " + why);
        }
        if (namesOpenFile(installedPath, lockFd))
            break;
        ::close(lockFd); // another install renamed a new one in while this one waited
        lockFd = -1;
        if (attempt + 1 == InstalledOpenTries)
            return fail(installedPath + " keeps being replaced by another program");
    }
    struct Unlock {
        int fd;
        ~Unlock() {
            if (fd >= 0)
                ::close(fd);
        }
    } unlock{lockFd};
    int cleared = removeStaleTemporaries(dest);
    if (cleared > 0)
        std::printf("removed %d temporary files left by interrupted installs\n", cleared);
    std::vector<uint8_t> installedBytes;
    int error = 0;
    ReadStatus installed = ReadStatus::Missing;
    if (lockFd >= 0)
        installed = readOpenFile(lockFd, slf::SceneAreaBytes, installedBytes, &error);
    if (installed == ReadStatus::Unreadable || installed == ReadStatus::NotAFile)
        return fail(installedPath + " is " + readStatusText(installed, error));

    // The build's default for the note: the source's note, when it is of the new fin.slf (a
    // build's folder, or installed files with their note), or else the installed note, when the
    // new fin.slf is the installed build (a backup of the installed files without its note).
    // Otherwise none is known: the source's table may be a player's.
    TableNote sourceNote{}, destNote{};
    bool sourceNoted = readNote(source, sourceNote);
    bool destNoted = readNote(dest, destNote);
    plan.buildDefault = defaultFor(sourceNoted, sourceNote, newFin.bytes);
    if (plan.buildDefault.empty())
        plan.buildDefault = defaultFor(destNoted, destNote, newFin.bytes);

    Table saved;
    if (installed == ReadStatus::Ok) {
        auto old = std::make_unique<SceneFile>();
        old->bytes = installedBytes;
        old->area.reset(new uint8_t[slf::SceneAreaBytes]());
        old->scene.reset(new Scene());
        std::memcpy(old->area.get(), installedBytes.data(), installedBytes.size());
        old->report = resolveScene(*old->scene, old->area.get(), uint32_t(installedBytes.size()));
        saved = tableOf(*old);
        if (saved.empty()) {
            plan.aside = freeAsideName(dest);
            saved = tableInRefused(installedBytes, carrier.table);
        }
    } else if (installed == ReadStatus::TooLarge) {
        plan.aside = freeAsideName(dest);
    }
    // The installed table is a player's unless it is a default known for it: the one its note
    // gives for the installed fin.slf, or the new build's. With neither known it is kept.
    Table installedDefault =
        installed == ReadStatus::Ok ? defaultFor(destNoted, destNote, installedBytes) : Table();
    bool isDefault = !saved.empty() && ((!installedDefault.empty() && saved == installedDefault) ||
                                        (!plan.buildDefault.empty() && saved == plan.buildDefault));
    if (!saved.empty() && !isDefault && saved != newTable) {
        std::memcpy(plan.files[FinIndex].data() + carrier.table, saved.data(), TableBytes);
        plan.message = "fin.slf: carried the saved high-score table over";
    } else if (isDefault) {
        plan.message = "fin.slf: the installed high-score table is the default one";
    }
    std::vector<uint8_t> note;
    if (!plan.buildDefault.empty()) {
        TableNote made{};
        const std::vector<uint8_t>& fin = plan.files[FinIndex];
        if (!makeTableNote(fin.data(), uint32_t(fin.size()), plan.buildDefault.data(), made))
            return fail(source + "/fin.slf cannot keep high scores");
        note.resize(TableNoteBytes);
        writeTableNote(made, note.data());
    }

    // Now write: every file whole beside its place, then each renamed into place.
    std::error_code made;
    std::filesystem::create_directories(dest, made);
    if (made)
        return fail("cannot make " + dest + ": " + made.message());
    std::string temporary[7];
    auto removeTemporaries = [&]() {
        for (const std::string& t : temporary) {
            if (!t.empty())
                std::remove(t.c_str());
        }
    };
    // The note last, and only when a build's default is known.
    int written = note.empty() ? 6 : 7;
    for (int i = 0; i < written; ++i) {
        std::string to = dest + "/" + (i < 6 ? SceneNames[i] : DefaultTableName);
        temporary[i] = writeBytesBeside(to, i < 6 ? plan.files[i] : note);
        if (temporary[i].empty()) {
            std::string why = std::strerror(errno);
            removeTemporaries();
            return fail("cannot write " + to + ": " + why);
        }
    }
    if (!plan.aside.empty() && !keepAside(installedPath, plan.aside, dest)) {
        std::string why = std::strerror(errno);
        removeTemporaries();
        return fail(installedPath +
                    " would be refused by the game and cannot be kept aside: " + why);
    }
    for (int i = 0; i < written; ++i) {
        std::string to = dest + "/" + (i < 6 ? SceneNames[i] : DefaultTableName);
        if (std::rename(temporary[i].c_str(), to.c_str()) != 0) {
            std::fprintf(stderr, "slftool: cannot write %s: %s\n", to.c_str(),
                         std::strerror(errno));
            removeTemporaries();
            return 1;
        }
        temporary[i].clear();
    }
    if (note.empty()) {
        // An earlier note is of another build and would not count; it goes all the same, so the
        // folder says plainly that no default is known.
        std::remove((dest + "/" + DefaultTableName).c_str());
        std::printf("fin.slf: %s has no note of its build's default high-score table, so none is "
                    "noted; the next install keeps the table as saved scores\n",
                    source.c_str());
    }
    if (!plan.aside.empty()) {
        std::printf("%s: the game would refuse it; kept as %s%s\n", installedPath.c_str(),
                    plan.aside.c_str(),
                    saved.empty() ? "" : ", and its high-score table carried over");
    }
    if (!plan.message.empty() && plan.aside.empty())
        std::printf("%s\n", plan.message.c_str());
    std::printf("installed the six scene files in %s\n", dest.c_str());
    return 0;
}

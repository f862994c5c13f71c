// session_header.cpp — hashes the scene files and the score table for a journal's header. The
// files are read as the loader reads them: regular files only, never waited on, and no more than
// the scene area holds, so a folder, a FIFO or a device under a scene file's name gets a word
// instead of a hash, never a hang or a crash.
#include "session/session_header.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sstream>

#include "common/fnv1a.h"
#include "common/scene_contract.h"
#include "platform/host/host_file.h"
#include "scene/scene.h"
#include "session/journal_format.h"

namespace {

using contract::SceneFiles;
using contract::fin::ScoreImage;
using contract::fin::ScoreTableBytes;

// Pads to 16 lower-case digits, so 255 becomes 00000000000000ff. The checker compares hashes as
// text, so width and case must stay fixed or older journals would stop matching. The buffer holds
// the 16 digits and the terminator.
std::string hex64(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

struct FileHash {
    std::string hash; // the hash of the file's bytes, "missing" or "unreadable"
    host::ReadResult read;
};

// No scene file the loader takes is larger than the scene area.
FileHash fileHash(const char* name) {
    std::string bytes;
    host::ReadResult read = host::readRegularFile(name, slf::SceneAreaBytes, bytes);
    if (read == host::ReadResult::Missing)
        return {"missing", read};
    if (read != host::ReadResult::Ok)
        return {"unreadable", read};
    return {hex64(fnv1a(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())), read};
}

// The hash of the score table's bytes in fin.slf, or "none" when the file carries no table.
std::string tableHash() {
    auto scene = std::make_unique<Scene>();
    std::unique_ptr<uint8_t[]> area(new uint8_t[slf::SceneAreaBytes]());
    LoadReport report = readScene(*scene, area.get(), contract::fin::File);
    if (report.result != LoadResult::Ok || scene->imageCount <= ScoreImage)
        return "none";
    Image record = sceneImage(*scene, ScoreImage);
    // The pixels must cover the whole table before it is hashed. The hash then takes just
    // ScoreTableBytes, so pixels behind the table don't affect it.
    if (size_t(record.width()) * record.height() < size_t(ScoreTableBytes))
        return "none";
    return hex64(fnv1a(record.pixels(), ScoreTableBytes));
}

} // namespace

namespace session {

std::string journalHeader(const char* programVersion) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char started[40];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S UTC", &utc);
    std::string text = session::journalTitle(programVersion) + "\n" + "# started " + started +
                       "\n" +
                       "# replay: shiftfight --replay THIS, or shiftfight-headless --keys THIS\n";
    for (const char* name : SceneFiles)
        text += std::string("# file ") + name + " fnv1a64 " + fileHash(name).hash + "\n";
    text += "# table fin.slf fnv1a64 " + tableHash() + "\n";
    return text;
}

int checkJournalHeader(const std::string& journalText, const char* program) {
    std::istringstream lines(journalText);
    std::string line;
    int differences = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string hash, kind, name, algorithm, recorded;
        if (!(words >> hash >> kind >> name >> algorithm >> recorded) || hash != "#" ||
            algorithm != "fnv1a64")
            continue;
        bool known = false; // only the game's own files are looked at, whatever the journal names
        for (const char* f : SceneFiles)
            known = known || name == f;
        if (!known)
            continue;
        std::string now;
        if (kind == "file") {
            FileHash here = fileHash(name.c_str());
            if (here.read != host::ReadResult::Ok && here.read != host::ReadResult::Missing) {
                std::fprintf(stderr,
                             "%s: warning: %s cannot be read here (%s); the replay may "
                             "differ\n",
                             program, name.c_str(), host::readResultText(here.read));
                ++differences;
                continue;
            }
            now = here.hash;
        } else if (kind == "table" && name == contract::fin::File) {
            now = tableHash();
        } else {
            continue;
        }
        if (now != recorded) {
            std::fprintf(
                stderr, "%s: warning: %s%s is not the one the session had; the replay may differ\n",
                program, kind == "table" ? "the score table in " : "", name.c_str());
            ++differences;
        }
    }
    return differences;
}

} // namespace session

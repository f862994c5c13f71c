// session_header.cpp — hashes the scene files and the score table for a journal's header.
#include "session/session_header.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include "common/fnv1a.h"
#include "common/scene_contract.h"
#include "game/results.h"
#include "scene/scene.h"

namespace {

using contract::SceneFiles;

// Pads to 16 lower-case digits, so 255 becomes 00000000000000ff. The checker compares hashes as
// text, so width and case must stay fixed or older journals would stop matching. The buffer holds
// the 16 digits and the terminator.
std::string hex64(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// The hash of a file's bytes, or "missing".
std::string fileHash(const char* name) {
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return "missing";
    // Stream buffer iterators take the raw bytes, whitespace included. An empty file that opens is
    // hashed as zero bytes and so differs from "missing".
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return hex64(fnv1a(bytes.data(), bytes.size()));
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
    std::string text = std::string("# shiftfight ") + programVersion + " session journal\n" +
                       "# started " + started + "\n" +
                       "# replay: shiftfight --replay THIS, or shiftfight-headless --keys THIS\n";
    // checkJournalHeader reads these lines back word by word: "#", kind, name, algorithm, hash. A
    // change to that order or to the words themselves must be made in both functions.
    for (const char* name : SceneFiles)
        text += std::string("# file ") + name + " fnv1a64 " + fileHash(name) + "\n";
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
        // Other lines drop out here. "# started" with its date, time and UTC also has five words,
        // but its fourth is the time, not fnv1a64.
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
            now = fileHash(name.c_str());
        } else if (kind == "table" && name == contract::fin::File) {
            now = tableHash();
        } else {
            continue;
        }
        // "missing" and "none" are compared like hashes: a file absent then and now is no
        // difference, while one that has appeared since counts as one.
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

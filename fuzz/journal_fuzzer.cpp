// journal_fuzzer — any bytes as a key script or session journal, through the one reader the
// runner's --keys and the window's --replay share: it never crashes, and what it takes is in time
// order and within a day; read from a file, it is the same. And a property: the input read as a
// list of events (five bytes each: a step of time in three, a scale, a key byte), written in the
// journal's own lines (journal_format.h, as the window writes them) under a journal's header and
// read back, gives the same events in the same order, with no warning.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "session/journal_format.h"
#include "session/journal_read.h"

namespace {

using session::ScriptByteAt;

bool sameEvents(const std::vector<ScriptByteAt>& a, const std::vector<ScriptByteAt>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].micros != b[i].micros || a[i].byte != b[i].byte || a[i].close != b[i].close)
            return false;
    }
    return true;
}

// Whatever the reader takes is in time order, within a day, and a close carries no byte.
void checkTaken(const std::vector<ScriptByteAt>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        FUZZ_CHECK(bytes[i].micros <= session::MaxEventMicros);
        FUZZ_CHECK(i == 0 || bytes[i - 1].micros <= bytes[i].micros);
        FUZZ_CHECK(!bytes[i].close || bytes[i].byte == 0);
    }
}

void readAnyBytes(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptByteAt> bytes;
    std::vector<std::string> warnings;
    std::string error;
    bool ok = session::parseKeyScript(text, bytes, error, &warnings);
    if (!ok) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(error.compare(0, 5, "line ") == 0);
        return;
    }
    checkTaken(bytes);
    // Through the file reader: the same bytes, and at most one warning more (the version's).
    static const std::string path = fuzzFolder() + "/journal.keys";
    fuzzWrite(path, data, size);
    session::KeyScript script;
    FUZZ_CHECK(session::readKeyScript(path, script, error));
    FUZZ_CHECK(script.text == text);
    FUZZ_CHECK(sameEvents(script.bytes, bytes));
    FUZZ_CHECK(script.warnings.size() == warnings.size() ||
               script.warnings.size() == warnings.size() + 1);
}

void writeThenRead(const uint8_t* data, size_t size) {
    std::string journal = session::journalTitle(session::programVersion()) +
                          "\n# started 2027-01-01 00:00:00 UTC\n"
                          "# file brg.slf fnv1a64 0123456789abcdef\n";
    std::vector<ScriptByteAt> events;
    uint64_t t = 0;
    for (size_t i = 0; i + 5 <= size; i += 5) {
        uint64_t step =
            uint64_t(data[i]) | uint64_t(data[i + 1]) << 8 | uint64_t(data[i + 2]) << 16;
        uint8_t scale = data[i + 3];
        t += step << (scale & 0x1F);
        if (t > session::MaxEventMicros)
            t = session::MaxEventMicros; // the writer stops at a day, so no line goes past it
        bool close = (scale & 0x80) != 0;
        events.push_back({t, close ? uint8_t(0) : data[i + 4], close});
        journal += close ? session::closeWindowLine(t) : session::keyByteLine(t, data[i + 4]);
    }
    journal += "# ended at " + session::formatMillis(t) + ": the window was closed\n";
    std::vector<ScriptByteAt> back;
    std::vector<std::string> warnings;
    std::string error;
    FUZZ_CHECK(session::parseKeyScript(journal, back, error, &warnings));
    FUZZ_CHECK(warnings.empty());
    FUZZ_CHECK(sameEvents(back, events));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > session::MaxScriptBytes)
        return 0;
    readAnyBytes(data, size);
    writeThenRead(data, size);
    return 0;
}

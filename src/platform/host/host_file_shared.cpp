// host_file_shared.cpp — the part of the host files that calls no system (host_file_shared.h).
#include "platform/host/host_file_shared.h"

namespace host {

std::string folderOf(const std::string& path, const char* separators) {
    size_t slash = path.find_last_of(separators);
    if (slash == std::string::npos)
        return ".";
    // A separator at index 0 has nothing before it, so cutting there would give an empty name
    // instead of the root.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path, const char* separators) {
    size_t slash = path.find_last_of(separators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryPrefixOf(const std::string& path, const char* separators) {
    std::string folder = folderOf(path, separators);
    // The root's own slash is dropped because one is added here: "/a.ini" gives "/.a.ini." and not
    // "//.a.ini.", while a bare "a.ini" gives "./.a.ini.".
    return (folder == "/" ? "" : folder) + "/." + baseOf(path, separators) + ".";
}

ReadResult readWithin(void* file, ReadPiece readPiece, uint64_t sizeNow, size_t maxBytes,
                      std::string& text) {
    text.clear();
    // A file already known to be too large is refused before anything is read.
    if (sizeNow > maxBytes)
        return ReadResult::TooLarge;
    char piece[16384];
    for (;;) {
        long got = readPiece(file, piece, sizeof piece);
        if (got < 0) {
            text.clear();
            return ReadResult::Failed;
        }
        if (got == 0)
            return ReadResult::Ok;
        // Checked before appending, so text never grows past maxBytes. With a limit of 20000, two
        // full pieces would make 32768 and are refused; a file of exactly 20000 bytes passes.
        if (text.size() + size_t(got) > maxBytes) {
            text.clear();
            return ReadResult::TooLarge;
        }
        text.append(piece, size_t(got));
    }
}

const char* readResultText(ReadResult result) {
    switch (result) {
    case ReadResult::Ok:
        return "ok";
    case ReadResult::Missing:
        return "missing";
    case ReadResult::NotRegular:
        return "not a regular file";
    case ReadResult::TooLarge:
        return "too large";
    case ReadResult::Failed:
        break;
    }
    return "unreadable";
}

} // namespace host

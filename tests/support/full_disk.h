// full_disk.h — what the screenshot tests of the port and of the window share: a full disk made
// of a file-size limit, and the names of the files left in a folder.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fulldisk {

inline std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

// The names one after another, for a failure's message.
inline std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names)
        all += " " + n;
    return all;
}

// A full disk, as a file-size limit: a write past it fails (SIGXFSZ ignored, so it fails with
// EFBIG rather than ending the program). Lowers the soft limit only, so it can be raised again.
struct FileSizeLimit {
    rlimit before{};
    void (*handler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now = before;
        now.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

} // namespace fulldisk

// scene_file.cpp — reading scene files for the toolkit, through the game's own loader.
#include "tools/slftool/scene_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::unique_ptr<SceneFile> openScene(const std::string& path) {
    auto file = std::make_unique<SceneFile>();
    file->path = path;
    file->area.reset(new uint8_t[slf::SceneAreaBytes]());
    file->scene.reset(new Scene());
    readFileBytes(path, file->bytes);
    file->report = readScene(*file->scene, file->area.get(), path.c_str());
    return file;
}

const char* loaderMessage(LoadResult result) {
    return result == LoadResult::NoMemory ? "no memory" : "read error";
}

int reportRefusal(const SceneFile& file) {
    std::fprintf(stderr, "slftool: %s: %s (%s)\n", file.path.c_str(),
                 loaderMessage(file.report.result), file.report.problem);
    return 10;
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dirName(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool parseNumber(const char* text, long& value) {
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    value = std::strtol(text, &end, hex ? 16 : 10);
    return errno == 0 && end && *end == '\0';
}

// manifest_fuzzer — any bytes as the manifest.txt of a folder (which also holds one small
// picture and one run of bytes a manifest may name): `build` either refuses it with a reason or
// gives a file the loader takes, never reading outside the folder or past its limits.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "platform/capture/png_write.h"
#include "scene/scene.h"
#include "tools/slftool/manifest.h"

namespace {

uint8_t* area = new uint8_t[slf::SceneAreaBytes];
Scene* scene = new Scene;

const std::string& folder() {
    static const std::string dir = [] {
        std::string d = fuzzFolder() + "/parts";
        mkdir(d.c_str(), 0755);
        uint8_t palette8[768] = {};
        uint8_t pixels[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        capture::writeIndexedPng((d + "/picture-000.png").c_str(), 4, 3, pixels, palette8);
        const uint8_t run[5] = {1, 2, 3, 4, 5};
        fuzzWrite(d + "/data-000000.bin", run, sizeof run);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzWrite(folder() + "/manifest.txt", data, size);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!buildFromManifest(folder(), bytes, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(bytes.size() <= slf::SceneAreaBytes);
    std::memcpy(area, bytes.data(), bytes.size());
    FUZZ_CHECK(resolveScene(*scene, area, uint32_t(bytes.size())).result == LoadResult::Ok);
    return 0;
}

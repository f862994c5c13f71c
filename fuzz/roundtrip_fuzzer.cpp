// roundtrip_fuzzer — for any bytes the loader takes, `extract` then `build` with no edits gives
// the same bytes back, every one of them.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "scene/scene.h"
#include "tools/slftool/manifest.h"

namespace {

uint8_t* area = new uint8_t[slf::SceneAreaBytes];
Scene* scene = new Scene;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > slf::SceneAreaBytes)
        return 0;
    std::memcpy(area, data, size);
    if (resolveScene(*scene, area, uint32_t(size)).result != LoadResult::Ok)
        return 0;
    std::vector<uint8_t> original(data, data + size);
    std::string dir = fuzzFolder() + "/parts";
    std::string error;
    FUZZ_CHECK(extractScene(original, dir, error));
    std::vector<uint8_t> rebuilt;
    bool built = buildFromManifest(dir, rebuilt, error);
    if (!built)
        std::fprintf(stderr, "build: %s\n", error.c_str());
    FUZZ_CHECK(built);
    FUZZ_CHECK(rebuilt == original);
    return 0;
}

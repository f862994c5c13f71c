// test_scene.h — small scenes made in the tests: build the bytes, load them into a scene area.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_writer.h"

// A scene area and a Scene, on the heap (the Scene's tables are large).
struct LoadedScene {
    std::unique_ptr<uint8_t[]> area{new uint8_t[slf::SceneAreaBytes]()};
    std::unique_ptr<Scene> scene{new Scene()};
    LoadReport report{};
};

// Resolves the given file bytes as the loader would after reading them.
inline std::unique_ptr<LoadedScene> loadBytes(const std::vector<uint8_t>& bytes) {
    auto s = std::make_unique<LoadedScene>();
    size_t n = bytes.size() < slf::SceneAreaBytes ? bytes.size() : slf::SceneAreaBytes;
    std::copy(bytes.begin(), bytes.begin() + long(n), s->area.get());
    s->report = resolveScene(*s->scene, s->area.get(), uint32_t(bytes.size()));
    return s;
}

// A temporary file holding the bytes; removed when it goes.
struct TempFile {
    std::string path;
    explicit TempFile(const std::vector<uint8_t>& bytes, const char* name = "scene.slf") {
        char dir[] = "/tmp/shiftfight-test-XXXXXX";
        path = std::string(mkdtemp(dir)) + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~TempFile() {
        std::remove(path.c_str());
        std::remove(path.substr(0, path.rfind('/')).c_str());
    }
};

// A scene with one solid Image of the given size and colour, one one-frame sequence placing it.
inline SceneWriter oneImageScene(uint16_t w, uint16_t h, uint8_t colour, bool background = true) {
    SceneWriter sw;
    for (int i = 0; i < 768; ++i)
        sw.palette[i] = uint8_t(i % 64);
    if (background)
        sw.background.assign(slf::BackgroundBytes, 0);
    std::vector<uint8_t> pixels(size_t(w) * h, colour);
    uint32_t img = addImage(sw, w, h, pixels.data());
    addImageEntry(sw, img);
    WriterPlacement p;
    p.image = img;
    int f = addFrame(sw, {p});
    addSequence(sw, f, 1);
    return sw;
}

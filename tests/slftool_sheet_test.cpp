// slftool_sheet_test.cpp — the contact sheet shows every Image at the asked scale, those of the
// image table and those only placements show, in the scene's colours, with labels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

#include "scene/scene_writer.h"
#include "slftool_test_support.h"

namespace {

// Builds a scene holding three images, each in one solid colour, and has slftool draw it as a
// contact sheet at scales 1 and 3. The PNG is then decoded to plain RGB bytes and judged by
// counting pixels of an exact colour, so the checks do not depend on where the sheet places an
// image. Rgb must have read a file successfully before its counts mean anything.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool read(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return false;
        // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it:
        // three bytes a pixel here.
        image.format = PNG_FORMAT_RGB;
        width = int(image.width);
        height = int(image.height);
        pixels.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    int count(uint8_t r, uint8_t g, uint8_t b) const {
        int n = 0;
        for (size_t i = 0; i + 2 < pixels.size(); i += 3)
            n += pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b;
        return n;
    }
};

} // namespace

TEST(SlftoolSheet, ShowsEveryImageAtItsScale) {
    REQUIRE_SLFTOOL();
    SceneWriter w;
    w.palette[9 * 3] = 63;      // index 9: red
    w.palette[10 * 3 + 1] = 63; // index 10: green
    w.palette[11 * 3 + 2] = 63; // index 11: blue
    std::vector<uint8_t> red(10 * 10, 9), green(6 * 5, 10), blue(4 * 3, 11);
    addImageEntry(w, addImage(w, 10, 10, red.data()));
    addImageEntry(w, addImage(w, 4, 3, blue.data()));
    WriterPlacement p;
    // Only the frame's placement refers to this image, which gives the "1 only placed" in the
    // output.
    p.image = addImage(w, 6, 5, green.data()); // in no image-table entry
    addSequence(w, addFrame(w, {p}), 1);
    TempDir dir;
    writeFile(dir.file("s.slf"), buildScene(w));
    for (int scale : {1, 3}) {
        std::string out = dir.file("sheet" + std::to_string(scale) + ".png");
        ToolRun run =
            runSlftool({"sheet", dir.file("s.slf"), out, "--scale", std::to_string(scale)});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(run.has("2 images (1 only placed)")) << run.output;
        Rgb sheet;
        ASSERT_TRUE(sheet.read(out));
        // The 10 by 10 image gives 100 pixels at scale 1 and 900 at scale 3; a blended or cropped
        // edge would change the count.
        EXPECT_EQ(sheet.count(255, 0, 0), 100 * scale * scale);
        EXPECT_EQ(sheet.count(0, 255, 0), 30 * scale * scale);
        EXPECT_EQ(sheet.count(0, 0, 255), 12 * scale * scale);
        EXPECT_GT(sheet.count(236, 236, 220), 20) << "the labels";
    }
}

// slftool_render_test.cpp — `render` plays a sequence through the game's player and keeps every
// step: one indexed PNG per step with the work buffer's indices and the scene's palette, the
// offsets applied, and the same frames in a GIF at the timer's pace.
#include <gtest/gtest.h>

#include <cstring>

#include "scene/scene_writer.h"
#include "slftool_test_support.h"
#include "tools/slftool/png_read.h"

namespace {

// The work buffer's size in pixels. The readers and the pixel loops below rely on it, and both PNG
// and GIF frames must come out exactly this big.
constexpr int W = 320, H = 133;

// Background of index 7 (or none); sequence 0 shows a 10 x 10 square of colour 20 + f at
// (30 f, 5) in frame f of 3; sequence 1 has no frames.
std::vector<uint8_t> squaresScene(bool background, bool noisy = false) {
    // The palette gives neighbouring indices different colours within the 0 to 63 range: index 200
    // has red 200 % 64 = 8, index 1 has green 63 - 1 = 62. The render test checks these two values
    // again after widening to 8 bits.
    SceneWriter w;
    for (int i = 0; i < 256; ++i) {
        w.palette[i * 3] = uint8_t(i % 64);
        w.palette[i * 3 + 1] = uint8_t(63 - i % 64);
        w.palette[i * 3 + 2] = uint8_t((i / 4) % 64);
    }
    if (background) {
        w.background.assign(slf::BackgroundBytes, 7);
        if (noisy) { // enough variety to fill the GIF's code table many times
            for (size_t i = 0; i < w.background.size(); ++i)
                w.background[i] = uint8_t((i * 2654435761u) >> 13);
        }
    }
    // Keeps the table index of the first frame added, because both sequences start there. The
    // three frames are added one after another, so a start and a count of 3 cover them.
    int first = -1;
    for (int f = 0; f < 3; ++f) {
        std::vector<uint8_t> pixels(100, uint8_t(20 + f));
        WriterPlacement p;
        p.image = addImage(w, 10, 10, pixels.data());
        p.x = int16_t(30 * f);
        p.y = 5;
        addImageEntry(w, p.image);
        // Only the middle frame carries effect 6, which the render test then looks for in the
        // tool's output.
        int index = addFrame(w, {p}, uint8_t(f == 1 ? 6 : 0));
        if (first < 0)
            first = index;
    }
    addSequence(w, first, 3);
    addSequence(w, first, 0);
    return buildScene(w);
}

// An indexed PNG read into a buffer of fixed size W * H, so its pixels compare directly with a GIF
// frame's. at() takes W as the row length, so a test has to check width before trusting it.
struct Png {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(W * H);
    uint8_t palette[768] = {};
    int width = 0, height = 0;
    bool read(const std::string& path) {
        return capture::readIndexedPng(path.c_str(), pixels.data(), W * H, &width, &height,
                                       palette);
    }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * W + x]; }
};

// Step numbers count from 0 and are padded to four digits: step 2 is out/step-0002.png. Callers
// must therefore render into the folder named "out".
std::string step(const TempDir& dir, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "out/step-%04d.png", n);
    return dir.file(name);
}

// A GIF reader, enough for the files the toolkit writes: every frame's indices and delay.
struct Gif {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<int> delays;
    uint8_t palette[768] = {};

    // Appends the decoded indices to out and succeeds only on reaching the end code. Data that
    // runs out first, or a code the table cannot explain, gives false.
    static bool lzwDecode(const std::vector<uint8_t>& data, int minSize,
                          std::vector<uint8_t>& out) {
        // With minSize 8 the colours are codes 0 to 255, clear is 256 and end is 257. Codes start
        // 9 bits wide and the first learned string becomes 258.
        int clear = 1 << minSize, end = clear + 1;
        std::vector<std::vector<uint8_t>> table;
        auto reset = [&] {
            table.clear();
            // The two empty entries hold the places of the clear and end codes, so that a string's
            // position in the table equals its code.
            for (int i = 0; i < clear + 2; ++i) {
                table.push_back(i < clear ? std::vector<uint8_t>{uint8_t(i)}
                                          : std::vector<uint8_t>{});
            }
        };
        reset();
        int width = minSize + 1, previous = -1;
        size_t bit = 0;
        while (bit + size_t(width) <= data.size() * 8) {
            int code = 0;
            // Codes are packed from the lowest bit up and may cross byte boundaries, hence bit by
            // bit.
            for (int i = 0; i < width; ++i, ++bit)
                code |= (data[bit / 8] >> (bit % 8) & 1) << i;
            if (code == clear) {
                reset();
                width = minSize + 1;
                // The first code after a clear has no predecessor, so it must not add a string.
                previous = -1;
                continue;
            }
            if (code == end)
                return true;
            std::vector<uint8_t> entry;
            if (code < int(table.size())) {
                entry = table[size_t(code)];
            } else if (code == int(table.size()) && previous >= 0) {
                entry = table[size_t(previous)];
                entry.push_back(entry[0]);
            } else
                return false;
            out.insert(out.end(), entry.begin(), entry.end());
            // At 4096 entries the table stays as it is until the next clear code.
            if (previous >= 0 && table.size() < 4096) {
                std::vector<uint8_t> added = table[size_t(previous)];
                added.push_back(entry[0]);
                table.push_back(added);
                // Once code 511 is stored the table has 512 entries, so the next code is read with
                // 10 bits. Growing one entry early or late would garble everything after it. Width
                // stops at 12.
                if (int(table.size()) == (1 << width) && width < 12)
                    ++width;
            }
            previous = code;
        }
        return false; // no end code
    }

    bool read(const std::string& path) {
        std::vector<uint8_t> b = readFile(path);
        // Takes only a GIF89a with a global table of 256 colours: 0x80 marks the table, 7 in the
        // low bits means 2^(7 + 1) entries. That fixes the first block at byte 13 + 768.
        if (b.size() < 13 + 768 || std::memcmp(b.data(), "GIF89a", 6) != 0 ||
            (b[10] & 0x87) != 0x87)
            return false;
        width = b[6] | b[7] << 8;
        height = b[8] | b[9] << 8;
        std::memcpy(palette, &b[13], 768);
        size_t at = 13 + 768;
        // A frame with no delay block before it records -1, which fails the pace check.
        int delay = -1;
        // Walks a chain of length-prefixed pieces and steps over the zero byte that closes it.
        // With a null target it only skips.
        auto subBlocks = [&](std::vector<uint8_t>* into) {
            while (at < b.size() && b[at] != 0) {
                size_t n = b[at];
                if (into) {
                    into->insert(into->end(), b.begin() + long(at + 1),
                                 b.begin() + long(at + 1 + n));
                }
                at += 1 + n;
            }
            ++at;
        };
        while (at < b.size()) {
            uint8_t kind = b[at++];
            if (kind == 0x3B)
                return true;
            if (kind == 0x21) {
                uint8_t label = b[at++];
                // Here at still points to the block's length byte, so the delay, in hundredths of
                // a second, lies 2 and 3 bytes on. Leaving at unmoved lets subBlocks skip this
                // extension like any other.
                if (label == 0xF9)
                    delay = b[at + 2] | b[at + 3] << 8;
                subBlocks(nullptr);
            } else if (kind == 0x2C) {
                // Each frame must cover the whole picture and use the global palette, so its
                // indices can be compared with a step's PNG without compositing.
                int fw = b[at + 4] | b[at + 5] << 8, fh = b[at + 6] | b[at + 7] << 8;
                if (fw != width || fh != height || (b[at + 8] & 0x80))
                    return false;
                at += 9;
                int minSize = b[at++];
                std::vector<uint8_t> data, pixels;
                subBlocks(&data);
                if (!lzwDecode(data, minSize, pixels) || pixels.size() != size_t(fw) * fh)
                    return false;
                frames.push_back(pixels);
                delays.push_back(delay);
            } else {
                return false;
            }
        }
        return false;
    }
};

} // namespace

TEST(SlftoolRender, WritesOneIndexedPngPerStepWithThePlayersPixels) {
    REQUIRE_SLFTOOL();
    struct Case {
        bool background;
        long dx, dy;
        uint8_t ground; // what lies around the squares
    };
    // The last case also tests clipping: with dx -40 the squares start at x = -40, -10 and 20, so
    // steps 0 and 1 show nothing but ground and only the third square is visible.
    const Case cases[] = {
        {true, 0, 0, 7}, {true, 12, -3, 7}, {false, 0, 0, 0}, {false, -40, 100, 0}};
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("s.slf"), squaresScene(c.background));
        ToolRun run = runSlftool({"render", dir.file("s.slf"), "0", dir.file("out"), "--dx",
                                  std::to_string(c.dx), "--dy", std::to_string(c.dy)});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(run.has("sound effect 6")) << run.output;
        for (int f = 0; f < 3; ++f) {
            Png png;
            ASSERT_TRUE(png.read(step(dir, f))) << "step " << f;
            ASSERT_EQ(png.width, W);
            ASSERT_EQ(png.height, H);
            int x = int(30 * f + c.dx), y = int(5 + c.dy);
            for (int py = 0; py < H; ++py) {
                for (int px = 0; px < W; ++px) {
                    bool inside = px >= x && px < x + 10 && py >= y && py < y + 10;
                    ASSERT_EQ(png.at(px, py), inside ? 20 + f : c.ground)
                        << "step " << f << " at (" << px << ", " << py << ")";
                }
            }
            // The palette is the scene's, 6-bit components made 8-bit.
            EXPECT_EQ(png.palette[3 * 200], (200 % 64) << 2 | (200 % 64) >> 4);
            // Repeating the top bits below stretches 0..63 over 0..255: 62 becomes 248 + 3 = 251.
            EXPECT_EQ(png.palette[3 * 1 + 1], 62 << 2 | 62 >> 4);
        }
        EXPECT_TRUE(readFile(step(dir, 3)).empty()) << "three frames, three steps";
    }
}

// An empty sequence is a success without files, while a number past the table is an error. The
// scene has sequences 0 and 1, so 2 is the first missing one.
TEST(SlftoolRender, ASequenceWithoutFramesWritesNothing) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    writeFile(dir.file("s.slf"), squaresScene(true));
    ToolRun run = runSlftool({"render", dir.file("s.slf"), "1", dir.file("out")});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(readFile(step(dir, 0)).empty());
    ToolRun missing = runSlftool({"render", dir.file("s.slf"), "2", dir.file("out")});
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(missing.has("no sequence 2")) << missing.output;
}

TEST(SlftoolRender, ARefusedFileExitsWithTheLoadersMessage) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    std::vector<uint8_t> shortened = squaresScene(true);
    // The header still states the full length, so the file ends one byte too soon.
    shortened.pop_back();
    writeFile(dir.file("short.slf"), shortened);
    std::vector<uint8_t> huge = squaresScene(false);
    huge.resize(slf::MaxFileWithoutBackground + 1);
    // The header's length is brought up to the new size, so that the size limit, and not a length
    // mismatch, is what refuses the file.
    slf::write32(huge.data(), uint32_t(huge.size()));
    writeFile(dir.file("huge.slf"), huge);
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"short.slf", "read error"}, Case{"huge.slf", "no memory"},
                          Case{"absent.slf", "read error"}}) {
        ToolRun run = runSlftool({"render", dir.file(c.file), "0", dir.file("out")});
        EXPECT_NE(run.status, 0) << c.file;
        EXPECT_TRUE(run.has(c.message)) << c.file << ": " << run.output;
        EXPECT_TRUE(readFile(step(dir, 0)).empty()) << c.file;
    }
}

TEST(SlftoolRender, TheGifHoldsTheSameStepsAtTheTimersPace) {
    REQUIRE_SLFTOOL();
    TempDir dir;
    // The noisy background makes the GIF's string table fill up, which brings the 12-bit codes and
    // clear codes into play.
    writeFile(dir.file("s.slf"), squaresScene(true, true));
    ToolRun run =
        runSlftool({"render", dir.file("s.slf"), "0", dir.file("out"), "--gif", dir.file("s.gif")});
    ASSERT_EQ(run.status, 0) << run.output;
    Gif gif;
    ASSERT_TRUE(gif.read(dir.file("s.gif")));
    ASSERT_EQ(gif.width, W);
    ASSERT_EQ(gif.height, H);
    ASSERT_EQ(gif.frames.size(), 3u);
    for (int f = 0; f < 3; ++f) {
        Png png;
        ASSERT_TRUE(png.read(step(dir, f)));
        EXPECT_TRUE(gif.frames[size_t(f)] == png.pixels) << "frame " << f;
        // One tick is about 5.49 hundredths of a second, which a GIF cannot store, so a delay is 5
        // or 6.
        EXPECT_GE(gif.delays[size_t(f)], 5);
        EXPECT_LE(gif.delays[size_t(f)], 6);
    }
    EXPECT_EQ(gif.palette[3 * 200], (200 % 64) << 2 | (200 % 64) >> 4);
    // The sum shows that rounding does not pile up: three delays of 5 would give 15 and three of 6
    // would give 18, against 16.48.
    EXPECT_EQ(gif.delays[0] + gif.delays[1] + gif.delays[2], 16); // 3 ticks: 164.8 ms
}

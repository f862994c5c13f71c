// port_screenshot_test.cpp — screenshots keep the picture exactly: its palette indices and the
// DAC's colours, shifted by the panning as presented; the 4:3 copy shows each pixel as a block.
// A screenshot that cannot be written whole (a full disk) leaves nothing behind. The port key
// hands the backend the PNGs of the picture presented last.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/png_write.h"
#include "platform/pc/picture.h"
#include "platform/port/png_stored.h"
#include "platform/port/screenshot.h"
#include "platform/port/screenshot_files.h"
#include "port/port_fixture.h"
#include "sdl/child_run.h"
#include "support/full_disk.h"
#include "support/png_back.h"

namespace {

using namespace porttest;

using testpng::readBack;

// A mode 0x13 picture whose bytes wrap at 256: one step right adds 1 and one row down adds 7, so
// pixel 321 is 1 + 7 = 8. A shift by even one pixel therefore shows. The DAC bytes are kept to six
// bits, 0 to 63.
std::unique_ptr<pc::VideoState> patterned(uint8_t panning) {
    auto v = std::make_unique<pc::VideoState>();
    v->mode = 0x13;
    for (int i = 0; i < platform::ScreenBytes; ++i)
        v->screen[i] = uint8_t(i % 320 + i / 320 * 7); // differs from each neighbour
    for (int i = 0; i < 768; ++i)
        v->dac[i] = uint8_t((i * 5) & 63);
    v->panning = panning;
    return v;
}

// Both pictures are encoded in memory before any file is touched, and a failed encoding stops at
// the && with nothing written. True means that both steps worked.
bool writeScreenshot(const pc::VideoState& video, const char* folder, const char* stem) {
    std::vector<uint8_t> small, big;
    return port::encodeScreenshot(video, capture::encodeIndexedPng, small, big) &&
           port::writeScreenshotFiles(small, big, folder, stem);
}

using fulldisk::filesIn;
using fulldisk::FileSizeLimit;
using fulldisk::joined;

TEST(PortScreenshot, PicturesKeepIndicesPaletteAndPanning) {
    std::string folder = porttest::freshFolder("screenshot-files");
    for (uint8_t panning : {0, 2, 5}) {
        auto video = patterned(panning);
        std::string stem = "shot" + std::to_string(panning);
        // The test does not make the folder "deeper"; the writing has to.
        ASSERT_TRUE(writeScreenshot(*video, (folder + "/deeper").c_str(), stem.c_str()));
        auto small = readBack(folder + "/deeper/" + stem + ".png");
        ASSERT_EQ(small->width, 320);
        ASSERT_EQ(small->height, 200);
        // Rounded down: pannings 0, 2 and 5 shift by 0, 1 and 2 pixels.
        int shift = panning / 2; // half pixels
        for (int i = 0; i < platform::ScreenBytes; ++i) {
            // The shift runs on through memory from one row into the next. At panning 5, pixel 319
            // shows byte 321, the start of the second row, and only the last two pixels of the
            // whole picture have nothing to show and are 0.
            uint8_t want = i + shift < platform::ScreenBytes ? video->screen[i + shift] : 0;
            ASSERT_EQ(small->pixels[i], want) << "pixel " << i << " panning " << int(panning);
        }
        for (int i = 0; i < 768; ++i)
            ASSERT_EQ(small->palette[i], pc::dacTo8(video->dac[i])) << "palette byte " << i;
        // The 4:3 copy: every picture row is a band of 4 or 5 rows, every pixel 4 columns.
        auto big = readBack(folder + "/deeper/" + stem + "-1280x960.png");
        ASSERT_EQ(big->width, 1280);
        ASSERT_EQ(big->height, 960);
        EXPECT_EQ(std::memcmp(big->palette, small->palette, 768), 0);
        // Runs on through all 200 picture rows. 960 / 200 is 4.8, so the bands cannot all be of
        // one height: 160 of five rows and 40 of four make 960.
        int row = 0;
        for (int y = 0; y < 200; ++y) {
            int band = 0;
            // Takes rows into the band while they equal its first row, which is row - band, and
            // while both ends match the picture row. The first pass compares a row with itself.
            // The next picture row starts 7 higher, which ends the band. The bound comes first so
            // that nothing past the last row is read.
            while (row < 960 &&
                   std::memcmp(big->pixels + row * 1280, big->pixels + (row - band) * 1280, 1280) ==
                       0 &&
                   big->pixels[row * 1280] == small->pixels[y * 320] &&
                   big->pixels[row * 1280 + 1279] == small->pixels[y * 320 + 319]) {
                ++row;
                ++band;
            }
            ASSERT_TRUE(band == 4 || band == 5) << "row " << y << " is " << band << " tall";
            // The band's rows are already known to be equal, so checking its last one covers them
            // all. Column x comes from pixel x / 4: 1279 gives 319.
            for (int x = 0; x < 1280; ++x)
                ASSERT_EQ(big->pixels[(row - 1) * 1280 + x], small->pixels[y * 320 + x / 4]);
        }
        // No rows are left over below the last band.
        EXPECT_EQ(row, 960);
    }
}

TEST(PortScreenshot, TextModeIsBlack) {
    std::string folder = porttest::freshFolder("screenshot-text");
    auto video = patterned(0);
    // The screen bytes and colours stay as patterned, so the black has to come from the mode.
    video->mode = 3;
    ASSERT_TRUE(writeScreenshot(*video, folder.c_str(), "text"));
    auto small = readBack(folder + "/text.png");
    for (int i = 0; i < platform::ScreenBytes; ++i) {
        // Looks up each pixel's colour rather than its index, since any index will do whose three
        // colour bytes are 0.
        const uint8_t* c = small->palette + small->pixels[i] * 3;
        ASSERT_EQ(c[0] | c[1] | c[2], 0) << "pixel " << i;
    }
}

TEST(PortScreenshot, AFullDiskLeavesNoPartOfTheScreenshot) {
    std::string folder = porttest::freshFolder("screenshot-full");
    auto video = patterned(0);
    // How large the two files are when they can be written.
    ASSERT_TRUE(writeScreenshot(*video, folder.c_str(), "whole"));
    auto small = std::filesystem::file_size(folder + "/whole.png");
    auto big = std::filesystem::file_size(folder + "/whole-1280x960.png");
    // The limits below need this order: at a limit of exactly small bytes the first file fits and
    // the second must not.
    ASSERT_LT(small, big);
    std::filesystem::remove_all(folder);
    struct Case {
        const char* what;
        uintmax_t limit;
    };
    // The limit holds for each file by itself, not for the two together. The last two cases let
    // the first file be finished before the second fails, so the finished one has to be taken away
    // again.
    const Case cases[] = {
        {"nothing fits", 0},
        {"half the picture fits", small / 2},
        {"the picture fits, the 4:3 copy does not", small},
        {"all but the 4:3 copy's last bytes fit", big - 1},
    };
    for (const Case& c : cases) {
        std::string shots = folder + "/shots";
        // create_directories returns false for a folder that is already there, so each round
        // depends on the removal at the end of the one before.
        ASSERT_TRUE(std::filesystem::create_directories(shots));
        // A file size limit holds for the whole process, so it is set in a child and the test's
        // own process can go on writing. The child answers 1 if the screenshot was called written,
        // so 0 is the result wanted.
        sdltest::ChildEnd end = sdltest::runInChild([&] {
            FileSizeLimit full(rlim_t(c.limit));
            return writeScreenshot(*video, shots.c_str(), "shot") ? 1 : 0;
        });
        // Checked first, since the status means something only if the child came to its end.
        ASSERT_TRUE(end.ended) << c.what;
        EXPECT_EQ(end.status, 0) << c.what << ": the screenshot was called written";
        EXPECT_EQ(joined(filesIn(shots)), "") << c.what << ": left behind";
        std::filesystem::remove_all(folder);
    }
}

// The page's encoder (no libpng there) makes the same pictures as libpng's, read back.
TEST(PortScreenshot, StoredPngsReadBackAsTheLibpngOnes) {
    std::string folder = porttest::freshFolder("screenshot-stored");
    auto video = patterned(2);
    // Both are cast to PngEncoder because a braced list in a for loop needs elements of one type.
    for (auto encode :
         {port::PngEncoder(capture::encodeIndexedPng), port::PngEncoder(port::encodeStoredPng)}) {
        std::vector<uint8_t> small, big;
        ASSERT_TRUE(port::encodeScreenshot(*video, encode, small, big));
        std::string stem = encode == port::encodeStoredPng ? "stored" : "libpng";
        ASSERT_TRUE(port::writeScreenshotFiles(small, big, folder.c_str(), stem.c_str()));
    }
    // Compares what the files decode to, not their bytes, which may differ between two encoders of
    // the same picture.
    for (const char* suffix : {".png", "-1280x960.png"}) {
        auto a = readBack(folder + "/libpng" + suffix);
        auto b = readBack(folder + "/stored" + suffix);
        // The sizes must agree before memcmp, which takes its length from the first picture alone.
        ASSERT_EQ(a->width, b->width);
        ASSERT_EQ(a->height, b->height);
        EXPECT_EQ(std::memcmp(a->pixels, b->pixels, size_t(a->width * a->height)), 0) << suffix;
        EXPECT_EQ(std::memcmp(a->palette, b->palette, 768), 0) << suffix;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(PortTest, TheKeyHandsOnThePicturePresentedLast) {
    platform::setVideoMode(0x13);
    uint8_t* screen = platform::screen();
    // Each row holds its own number, so the top row is all 0.
    for (int i = 0; i < platform::ScreenBytes; ++i)
        screen[i] = uint8_t(i / 320);
    uint8_t grey[768];
    // Red, green and blue of an entry are equal: entry n is n & 63, so the greys start again at
    // entry 64.
    for (int i = 0; i < 768; ++i)
        grey[i] = uint8_t((i / 3) & 63);
    platform::setDac(0, 256, grey);
    platform::waitMillis(30); // presented
    // Only the top row changes, from 0 to 255, which is enough to tell the screen as it is now
    // from the picture presented.
    for (int i = 0; i < 320; ++i)
        screen[i] = 255; // drawn since, not presented yet
    testing::internal::CaptureStderr();
    press(UsagePrintScreen);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shiftfight: kept\n");
    // Two pictures, the small one first; the test stops here if they are not there to index.
    ASSERT_EQ(asked().shots.size(), 2u);
    std::string folder = porttest::freshFolder("screenshot-key");
    // readBack takes a path, so the bytes go through a file. The stream is a temporary and closes
    // at the end of the statement, before the file is read.
    std::ofstream(folder + "/small.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(asked().shots[0].data()),
               std::streamsize(asked().shots[0].size()));
    auto p = readBack(folder + "/small.png");
    pc::IndexedPicture shown;
    // The expected picture is rendered afresh from what was presented last, so the panning and
    // palette rules are the same on both sides.
    pc::renderIndexedPicture(pc::lastPresented(), shown);
    EXPECT_EQ(std::memcmp(p->pixels, shown.indices, platform::ScreenBytes), 0);
    EXPECT_EQ(p->pixels[0], 0) << "the picture presented, not the screen drawn since";
    // Byte 300 is the red of entry 100, whose DAC value is 100 & 63 = 36.
    EXPECT_EQ(p->palette[3 * 100], pc::dacTo8(100 & 63));
    std::filesystem::remove_all(folder);
}

} // namespace

// The indexed picture the headless runner writes as PNG: the same colours as the RGB picture at
// every pixel, and "looks the same" judged by colours, never by indices.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/capture/png_write.h"
#include "platform/pc/picture.h"
#include "tools/slftool/png_read.h"

namespace {

pc::VideoState* newVideo(uint8_t mode, uint8_t panning) {
    auto* v = new pc::VideoState{};
    v->mode = mode;
    v->panning = panning;
    for (int i = 0; i < 768; ++i)
        v->dac[i] = uint8_t((i * 7) % 64);
    for (int i = 0; i < platform::ScreenBytes; ++i)
        v->screen[i] = uint8_t(i * 13 % 251);
    return v;
}

// The RGB of the indexed picture, pixel by pixel.
std::vector<uint8_t> colours(const pc::IndexedPicture& p) {
    std::vector<uint8_t> rgb(platform::ScreenBytes * 3);
    for (int i = 0; i < platform::ScreenBytes; ++i)
        std::memcpy(&rgb[size_t(i) * 3], &p.palette8[p.indices[i] * 3], 3);
    return rgb;
}

TEST(IndexedPicture, ShowsWhatTheRgbPictureShows) {
    struct Case {
        uint8_t mode, panning;
    } cases[] = {{0x13, 0}, {0x13, 2}, {0x13, 6}, {0x13, 7}, {3, 0}, {3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " panning " << int(c.panning));
        std::unique_ptr<pc::VideoState> v(newVideo(c.mode, c.panning));
        std::vector<uint8_t> rgb(platform::ScreenBytes * 3);
        pc::renderPicture(*v, rgb.data());
        auto p = std::make_unique<pc::IndexedPicture>();
        pc::renderIndexedPicture(*v, *p);
        EXPECT_TRUE(colours(*p) == rgb);
    }
}

TEST(IndexedPicture, LooksTheSameByColourNotByIndex) {
    std::unique_ptr<pc::VideoState> v(newVideo(0x13, 0));
    auto a = std::make_unique<pc::IndexedPicture>();
    auto b = std::make_unique<pc::IndexedPicture>();
    pc::renderIndexedPicture(*v, *a);
    *b = *a;
    EXPECT_TRUE(pc::looksTheSame(*a, *b));
    // An entry no pixel shows changes colour: the same picture.
    b->palette8[255 * 3] ^= 0x40;
    EXPECT_TRUE(pc::looksTheSame(*a, *b));
    // A pixel moves to another entry of the same colour: the same picture.
    *b = *a;
    uint8_t from = b->indices[100];
    std::memcpy(&b->palette8[252 * 3], &b->palette8[from * 3], 3);
    b->indices[100] = 252;
    EXPECT_TRUE(pc::looksTheSame(*a, *b));
    // A pixel of another colour, or a shown entry changed: a new picture.
    *b = *a;
    b->indices[64000 - 1] = uint8_t(b->indices[64000 - 1] + 1);
    EXPECT_FALSE(pc::looksTheSame(*a, *b));
    *b = *a;
    b->palette8[a->indices[0] * 3 + 2] ^= 1;
    EXPECT_FALSE(pc::looksTheSame(*a, *b));
}

TEST(IndexedPicture, AFastPngReadsBackAsTheSamePicture) {
    std::unique_ptr<pc::VideoState> v(newVideo(0x13, 4));
    auto p = std::make_unique<pc::IndexedPicture>();
    pc::renderIndexedPicture(*v, *p);
    char path[] = "/tmp/shiftfight-picture-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(capture::writeIndexedPng(path, platform::ScreenWidth, platform::ScreenHeight,
                                         p->indices, p->palette8, capture::FastPng));
    auto back = std::make_unique<pc::IndexedPicture>();
    int w = 0, h = 0;
    EXPECT_TRUE(capture::readIndexedPng(path, back->indices, platform::ScreenBytes, &w, &h,
                                        back->palette8));
    std::remove(path);
    EXPECT_EQ(w, platform::ScreenWidth);
    EXPECT_EQ(h, platform::ScreenHeight);
    EXPECT_EQ(0, std::memcmp(back.get(), p.get(), sizeof *p));
}

// The frames and snaps are written over files that may be there from an earlier run: whatever
// the old file held, longer or shorter, the file afterwards is the new PNG and nothing else.
TEST(IndexedPicture, APngWrittenOverAnOlderFileHoldsOnlyTheNewOne) {
    std::unique_ptr<pc::VideoState> v(newVideo(0x13, 0));
    auto p = std::make_unique<pc::IndexedPicture>();
    pc::renderIndexedPicture(*v, *p);
    std::vector<uint8_t> fresh;
    ASSERT_TRUE(capture::encodeIndexedPng(fresh, platform::ScreenWidth, platform::ScreenHeight,
                                          p->indices, p->palette8));
    for (size_t oldSize : {size_t(0), size_t(10), fresh.size(), size_t(300000)}) {
        char path[] = "/tmp/shiftfight-picture-XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        std::vector<uint8_t> old(oldSize, 0xA5);
        ASSERT_EQ(write(fd, old.data(), old.size()), ssize_t(old.size()));
        close(fd);
        ASSERT_TRUE(capture::writeIndexedPng(path, platform::ScreenWidth, platform::ScreenHeight,
                                             p->indices, p->palette8));
        std::vector<uint8_t> written(400000);
        FILE* f = std::fopen(path, "rb");
        ASSERT_NE(f, nullptr);
        written.resize(std::fread(written.data(), 1, written.size(), f));
        std::fclose(f);
        std::remove(path);
        EXPECT_EQ(written, fresh) << "over an old file of " << oldSize << " bytes";
    }
}

} // namespace

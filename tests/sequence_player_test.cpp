// The sequence player: starting, stepping, ending and depth order of what a step draws.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/sprite_blit.h"
#include "scene/sequence_player.h"
#include "support/test_scene.h"

namespace {

struct PlayerFixture {
    std::unique_ptr<LoadedScene> loaded;
    std::vector<uint8_t> work = std::vector<uint8_t>(WorkBytes, 0);
    SequencePlayer player{};
    Scene& scene() { return *loaded->scene; }
    explicit PlayerFixture(const SceneWriter& w) : loaded(loadBytes(buildScene(w))) {
        EXPECT_EQ(loaded->report.result, LoadResult::Ok) << loaded->report.problem;
        player.workBuffer = work.data();
    }
};

// Images 0..2 of width 10, 100 and 2, solid colours 1, 2, 3. Sequences:
// 0: three frames, each placing image 0 at (frame, 0), sound effects 5, 0, 7;
// 1: one frame, image 1 and image 2 overlapping at depths 5 and -3;
// 2: no frames; 3: one frame with two items of equal depth.
SceneWriter playerScene() {
    SceneWriter w = SceneWriter();
    w.background.assign(slf::BackgroundBytes, 9);
    uint32_t imgs[3];
    const uint16_t widths[3] = {10, 100, 2};
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> px(size_t(widths[i]) * 4, uint8_t(i + 1));
        imgs[i] = addImage(w, widths[i], 4, px.data());
        addImageEntry(w, imgs[i]);
    }
    auto place = [](uint32_t img, int16_t x, int16_t depth) {
        WriterPlacement p;
        p.image = img;
        p.x = x;
        p.depth = depth;
        return p;
    };
    int f0 = addFrame(w, {place(imgs[0], 0, 0)}, 5);
    addFrame(w, {place(imgs[0], 1, 0)}, 0);
    addFrame(w, {place(imgs[0], 2, 0)}, 7);
    addSequence(w, f0, 3);
    int f3 = addFrame(w, {place(imgs[1], 0, 5), place(imgs[2], 0, -3)});
    addSequence(w, f3, 1);
    addSequence(w, 0, 0);
    int f4 = addFrame(w, {place(imgs[0], 0, 1), place(imgs[2], 0, 1)});
    addSequence(w, f4, 1);
    return w;
}

TEST(SequencePlayer, StartIsRefusedOutsideTheTableAndWhileRunning) {
    PlayerFixture f(playerScene());
    startSequence(f.player, f.scene(), 4, 0, 0, 0); // equal to sequenceCount
    startSequence(f.player, f.scene(), -1, 0, 0, 0);
    EXPECT_EQ(f.player.activeCount, 0);
    startSequence(f.player, f.scene(), 0, 5, 6, 7);
    startSequence(f.player, f.scene(), 0, 1, 1, 1); // running: nothing changes, offsets kept
    EXPECT_EQ(f.player.activeCount, 1);
    EXPECT_EQ(f.player.activeList[0].offsetX, 5);
    EXPECT_EQ(f.scene().currentFrame[0], 0);
}

TEST(SequencePlayer, ASequenceShowsEachFrameOnceThenEnds) {
    PlayerFixture f(playerScene());
    startSequence(f.player, f.scene(), 0, 0, 0, 0);
    const uint16_t sounds[3] = {5, 0, 7};
    for (int step = 0; step < 3; ++step) {
        stepSequences(f.player, f.scene());
        EXPECT_EQ(f.player.soundRequest, sounds[step]);
        EXPECT_EQ(f.work[step], 1);      // drawn at x = step
        EXPECT_EQ(f.work[step + 10], 9); // background beside it
    }
    EXPECT_EQ(f.scene().currentFrame[0], -1);
    EXPECT_EQ(f.player.activeCount, 0);
    EXPECT_EQ(f.player.activeList[0].sequence, 0); // slot 0 keeps the last number
    // With an empty list a step paints the bare background and keeps the sound request.
    stepSequences(f.player, f.scene());
    EXPECT_EQ(f.work[2], 9);
    EXPECT_EQ(f.player.soundRequest, 7);
}

TEST(SequencePlayer, FramelessSequenceStaysListedAndIsNeverDrawn) {
    PlayerFixture f(playerScene());
    f.player.soundRequest = 4;
    startSequence(f.player, f.scene(), 2, 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        stepSequences(f.player, f.scene());
    EXPECT_EQ(f.player.activeCount, 1);
    EXPECT_EQ(f.scene().currentFrame[2], 0);
    EXPECT_EQ(f.player.soundRequest, 4);
}

TEST(SequencePlayer, DepthOrdersTheDrawingAndOffsetsAddUp) {
    PlayerFixture f(playerScene());
    startSequence(f.player, f.scene(), 1, 0, 0, 0);
    stepSequences(f.player, f.scene());
    EXPECT_EQ(f.work[0], 2); // depth 5 (image 1) lies over depth -3 (image 2)
    // Equal depth: list order decides, the later item lies in front.
    startSequence(f.player, f.scene(), 3, 0, 0, 0);
    stepSequences(f.player, f.scene());
    EXPECT_EQ(f.work[0], 3);
    EXPECT_EQ(f.work[5], 1);
    // Offsets: x and y move the picture, offsetDepth sorts it among the others.
    startSequence(f.player, f.scene(), 0, 20, 3, 0);
    stepSequences(f.player, f.scene());
    EXPECT_EQ(f.work[3 * WorkWidth + 20], 1);
    EXPECT_EQ(f.work[2 * WorkWidth + 20], 9);
    stopAllSequences(f.player, f.scene());
    EXPECT_EQ(f.scene().currentFrame[0], -1);
    EXPECT_EQ(f.player.activeCount, 0);
}

TEST(SequencePlayer, TwoSequencesSortAcrossTheirOffsets) {
    PlayerFixture f(playerScene());
    startSequence(f.player, f.scene(), 0, 0, 0, 10); // image 0 at depth 0 + 10
    startSequence(f.player, f.scene(), 1, 0, 0, 0);  // image 1 at depth 5
    stepSequences(f.player, f.scene());
    EXPECT_EQ(f.work[0], 1);
}

TEST(SequencePlayer, SizeFactorFromSizeChange) {
    // Image 1 is 100 wide: the drawn width tells which factor drawItem chose.
    struct Case {
        int16_t sizeChange, mirrored;
        int drawnWidth;
    } cases[] = {{0, 0, 100}, {10, 0, 110}, {100, 0, 200}, {-10, 0, 90}, {-40, 0, 50},
                 {200, 0, 0}, {-60, 0, 0},  {100, 1, 200}, {-40, 1, 50}, {10, 2, 110}};
    PlayerFixture f(playerScene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeChange);
        std::fill(f.work.begin(), f.work.end(), 0);
        DrawItem item{imageFilePosition(f.scene(), 1), 0, 0, 0, c.sizeChange, c.mirrored};
        drawItem(f.scene(), item, f.work.data());
        int w = 0;
        while (w < WorkWidth && f.work[w] == 2)
            ++w;
        EXPECT_EQ(w, c.drawnWidth);
    }
}

TEST(SequencePlayer, StopAfterLoadingAnotherSceneTouchesOnlyItsTable) {
    PlayerFixture f(playerScene());
    startSequence(f.player, f.scene(), 3, 0, 0, 0);
    auto small = loadBytes(buildScene(oneImageScene(4, 4, 1))); // one sequence only
    stopAllSequences(f.player, *small->scene);
    EXPECT_EQ(f.player.activeCount, 0);
    EXPECT_EQ(small->scene->currentFrame[0], -1);
}

TEST(SequencePlayer, FullListsRefuseRatherThanOverflow) {
    SceneWriter w = playerScene();
    // A frame of 40 placements: only the first 32 are drawn.
    std::vector<WriterPlacement> many(40);
    for (int i = 0; i < 40; ++i) {
        many[i].image = w.images[2].image;
        many[i].x = int16_t(i * 2);
    }
    int f = addFrame(w, many);
    for (int i = 0; i < 5; ++i)
        addSequence(w, f, 1);
    PlayerFixture fx(w);
    for (int n = 4; n < 9; ++n)
        startSequence(fx.player, fx.scene(), int16_t(n), 0, 0, 0);
    EXPECT_EQ(fx.player.activeCount, ActiveSlots);
    EXPECT_EQ(fx.scene().currentFrame[8], -1);
    stepSequences(fx.player, fx.scene());
    EXPECT_EQ(fx.player.drawCount, DrawListSize);
}

TEST(SequencePlayer, CompareDepthNeverReportsEquality) {
    DrawItem a{}, b{};
    a.depth = b.depth = 3;
    EXPECT_EQ(compareDepth(a, b), 1);
    a.depth = -3;
    b.depth = 5;
    EXPECT_EQ(compareDepth(a, b), -1);
    EXPECT_EQ(compareDepth(b, a), 1);
}

} // namespace

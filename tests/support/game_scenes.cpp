// game_scenes.cpp — the fixture scenes of the game-flow tests.
#include "support/game_scenes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/scene_contract.h"
#include "game/game_state.h"
#include "scene/scene_writer.h"

namespace {

namespace start1 = contract::start1;
namespace fight = contract::fight;
namespace fin = contract::fin;

// Builds scene files in memory from size tables and a few counts, then writes them to a directory
// or puts one straight into the game's state. fixtureScene takes image, sequence and frame counts
// from the scene contract and the options, and adds images before frames because a placement
// refers to its picture by the offset addImage returned. writeFixtureFiles stores the results
// through writeFile, while loadIntoGame copies bytes into a buffer shared by all its calls and
// resolves them there. TempDir and readFile serve tests that work with real files.
struct ImageSize {
    int number;
    uint16_t w, h;
};

// The sizes the game flow relies on; every other image is 8 x 6.
constexpr uint16_t Wide = contract::ScreenWidth;
const ImageSize start1Sizes[] = {
    {start1::SlideImage, Wide, start1::SlideStep},
    {start1::TopPanelImage, Wide, contract::ViewTop},
    {start1::BottomPanelImage, Wide, contract::ScreenHeight - start1::BottomPanelY}};
const ImageSize fightSizes[] = {
    {fight::OpponentBarImage, 128, 16},
    {fight::PlayerBarImage, 128, 16},
    {fight::CellGapImage, 8, 6},
    {fight::ClockDigitImage, fight::ClockDigits* fight::ClockDigitWidth, 12},
    {fight::ClockFrameImage, 73, 22}};
const ImageSize finaleSizes[] = {{fin::DigitImage, fin::DigitCells* fin::GlyphWidth, 8},
                                 {fin::LetterImage, fin::LetterCells* fin::GlyphWidth, 8},
                                 {fin::ResultsImage, contract::ScreenWidth, contract::ScreenHeight},
                                 {fin::CursorImage, 8, 8},
                                 {fin::ScoreImage, 60, 1}};

// The defaults are set first, so an image missing from the table comes out as 8 x 6 and the caller
// needs no check for "not found".
template <size_t N> void sizeOf(const ImageSize (&table)[N], int n, uint16_t& w, uint16_t& h) {
    w = 8;
    h = 6;
    for (const ImageSize& s : table) {
        if (s.number == n) {
            w = s.w;
            h = s.h;
        }
    }
}

} // namespace

std::vector<uint8_t> fixtureScene(FixtureKind kind, const FixtureOptions& options) {
    SceneWriter sw;
    for (int i = 0; i < 256; ++i) {
        // The remainders keep each colour component within 0..63. Entry 100 becomes 36, 60, 20
        // (700 % 64 and 1300 % 64 for the last two).
        sw.palette[i * 3] = uint8_t(i % 64);
        sw.palette[i * 3 + 1] = uint8_t((i * 7) % 64);
        sw.palette[i * 3 + 2] = uint8_t((i * 13) % 64);
    }
    bool background = kind == FixtureKind::Start1 || kind == FixtureKind::Fight;
    // For the other two kinds the background stays empty.
    if (background)
        sw.background.assign(slf::BackgroundBytes, kind == FixtureKind::Fight ? 3 : 2);
    // start2.slf asks for no image; it gets as many as start1.slf.
    int images = kind == FixtureKind::Fight    ? fight::ImagesNeeded
                 : kind == FixtureKind::Finale ? fin::ImagesNeeded
                                               : start1::ImagesNeeded;
    int sequences = kind == FixtureKind::Fight    ? fight::SequencesNeeded
                    : kind == FixtureKind::Start1 ? start1::SequencesNeeded
                    : kind == FixtureKind::Finale ? fin::SequencesNeeded
                                                  : contract::start2::SequencesNeeded;
    std::vector<uint32_t> offsets;
    for (int n = 0; n < images; ++n) {
        uint16_t w, h;
        if (kind == FixtureKind::Start1) {
            sizeOf(start1Sizes, n, w, h);
        } else if (kind == FixtureKind::Fight) {
            sizeOf(fightSizes, n, w, h);
        } else if (kind == FixtureKind::Finale) {
            sizeOf(finaleSizes, n, w, h);
        } else {
            w = 8, h = 6;
        }
        // Each image gets one solid colour, 10 plus its number, so image 3 is filled with 13.
        std::vector<uint8_t> pixels(size_t(w) * h, uint8_t(10 + n));
        // Glyph strips show their cell number: colour 100 + cell, so a test can read them.
        int cellWidth = 0;
        if (kind == FixtureKind::Fight && n == fight::ClockDigitImage)
            cellWidth = fight::ClockDigitWidth;
        if (kind == FixtureKind::Finale && (n == fin::DigitImage || n == fin::LetterImage))
            cellWidth = fin::GlyphWidth;
        if (cellWidth) {
            // i % w is the column, so every row of a strip repeats the same cells. With cells 8
            // wide, column 17 lies in cell 2 and gets colour 102.
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = uint8_t(100 + (i % w) / size_t(cellWidth));
        }
        if (kind == FixtureKind::Finale && n == fin::ScoreImage)
            std::fill(pixels.begin(), pixels.end(), 0); // an empty high-score table
        // The offset is kept under the image's number, because the placements below need the
        // offset and not the number.
        offsets.push_back(addImage(sw, w, h, pixels.data()));
        addImageEntry(sw, offsets.back());
    }
    for (int s = 0; s < sequences; ++s) {
        int count = options.framesPerSequence;
        if (kind == FixtureKind::Fight && s == fight::IdleSequence)
            count = options.fightIdleFrames;
        if (kind == FixtureKind::Fight && s == fight::OpeningSequence)
            count = options.fightOpeningFrames;
        // Stays -1 until a frame has been added. The frames of one sequence are added back to
        // back, so the first index and the count describe the whole run.
        int first = -1;
        for (int f = 0; f < count; ++f) {
            WriterPlacement p;
            // The remainder lets sequences outnumber images: with 20 images, sequence 23 shows
            // image 3.
            p.image = offsets[size_t(s % images)];
            // Each frame moves 4 pixels right and each sequence starts 10 further on, so frame 1
            // of sequence 2 stands at x = 24.
            p.x = int16_t(10 * s + 4 * f);
            p.y = 40;
            int index = addFrame(sw, {p}, f == 0 ? options.soundEffect : 0);
            if (first < 0)
                first = index;
        }
        // With a frame count of 0 no index exists, so the sequence starts at frame 0 with length
        // 0.
        addSequence(sw, first < 0 ? 0 : first, int16_t(count));
    }
    return buildScene(sw);
}

// The directory must already exist, since writeFile creates no folders. The fight files all get
// the same bytes and differ in name alone.
void writeFixtureFiles(const std::string& dir, const FixtureOptions& options) {
    writeFile(dir + "/" + start1::File, fixtureScene(FixtureKind::Start1, options));
    writeFile(dir + "/" + contract::start2::File, fixtureScene(FixtureKind::Start2, options));
    for (const char* name : fight::Files)
        writeFile(dir + "/" + name, fixtureScene(FixtureKind::Fight, options));
    writeFile(dir + "/" + fin::File, fixtureScene(FixtureKind::Finale, options));
}

void loadIntoGame(const std::vector<uint8_t>& bytes) {
    // Allocated and zeroed on the first call, then reused and never freed, so the pointers left in
    // gameState stay valid. A shorter scene loaded later leaves the tail of the earlier one behind
    // it.
    static uint8_t* memory = new uint8_t[WorkMemoryBytes]();
    gameState.workMemory = nullptr; // not ours to release
    gameState.sceneArea = memory + SceneAreaOffset;
    gameState.player.workBuffer = memory;
    // The copy is cut to the scene area so an oversized file cannot overrun it, yet resolveScene
    // below is given the full size.
    size_t n = bytes.size() < slf::SceneAreaBytes ? bytes.size() : slf::SceneAreaBytes;
    std::memcpy(gameState.sceneArea, bytes.data(), n);
    resolveScene(gameState.scene, gameState.sceneArea, uint32_t(bytes.size()));
}

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so the name has to be a writable array and not a pointer
    // to a literal.
    char name[] = "/tmp/shiftfight-game-XXXXXX";
    path = mkdtemp(name);
}

TempDir::~TempDir() {
    std::error_code error;
    // The overload taking an error code reports failure without throwing, which matters inside a
    // destructor.
    std::filesystem::remove_all(path, error);
    if (error)
        std::fprintf(stderr, "could not remove %s\n", path.c_str());
}

// A file that cannot be opened gives an empty result, the same as an empty file.
std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
    return bytes;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    // Opening with "wb" has already emptied the file, so an empty vector leaves a file of length
    // zero.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

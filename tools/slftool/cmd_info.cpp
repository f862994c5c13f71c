// cmd_info.cpp — `slftool info`: what a scene file holds, and everything wrong with it.
//
// Works on the raw bytes, so it also describes files the game would refuse: the header as stored,
// where each section lies, how many whole records each table holds and what is left over, then
// every problem the loader's checks find. Loadable files also get a list of their images and
// sequences.
#include <cstdio>

#include "scene/scene_check.h"
#include "tools/slftool/commands.h"
#include "tools/slftool/scene_file.h"

namespace {

// Callback for checkSceneBytes. The context must point to an int: cmdInfo passes the address of
// its problem counter, which therefore holds the total once the checks return.
void printProblem(void* context, const char* problem) {
    int* n = static_cast<int*>(context);
    ++*n;
    std::printf("  problem: %s\n", problem);
}

// A recordBytes of 0 marks a section that isn't a table, so the record count and the leftover
// bytes are not printed for it.
void printSection(const char* name, uint64_t at, uint32_t length, uint32_t records,
                  uint32_t recordBytes) {
    std::printf("  %-16s at %7llu  %7lu bytes", name, (unsigned long long)at,
                (unsigned long)length);
    if (recordBytes)
        std::printf("  %5lu records of %lu", (unsigned long)records, (unsigned long)recordBytes);
    // Shows a table whose length is not a whole number of records: 50 bytes holding 3 records of
    // 16 print "+ 2 bytes over".
    if (recordBytes && length != records * recordBytes)
        std::printf(" + %lu bytes over", (unsigned long)(length - records * recordBytes));
    std::printf("\n");
}

// Call this only with a scene the loader accepted: the counts and frame indexes stored in it are
// used here without any range check.
void printContents(const Scene& s) {
    std::printf("images: %d\n", s.imageCount);
    for (int i = 0; i < s.imageCount; ++i) {
        Image image = sceneImage(s, i);
        std::printf("  image %3d  %3u x %3u  at file offset %lu\n", i, image.width(),
                    image.height(), (unsigned long)imageFilePosition(s, i));
    }
    std::printf("sequences: %d\n", s.sequenceCount);
    for (int i = 0; i < s.sequenceCount; ++i) {
        std::printf("  sequence %3d  %3d frames", i, s.frameCount[i]);
        // A sequence without frames has no first record to name, so its start index is left out.
        if (s.frameCount[i] > 0)
            std::printf(" from frame record %u", s.sequenceFrames[i]);
        int sounds = 0;
        for (int f = 0; f < s.frameCount[i]; ++f) {
            // A sequence's frames are consecutive records in the shared frame table: a start of 10
            // with 3 frames reads records 10, 11 and 12.
            if (s.frames[s.sequenceFrames[i] + f].soundEffect)
                ++sounds;
        }
        if (sounds)
            std::printf(", %d with a sound effect", sounds);
        std::printf("\n");
    }
}

} // namespace

// argv[0] is the scene file's path, not the program's name, and argc is not looked at, so the
// caller must supply at least one argument.
int cmdInfo(int /*argc*/, char** argv) {
    auto file = openScene(argv[0]);
    // Ok here means only that the bytes were read. The loader's verdict is separate, in
    // report.result, so a file it refuses still gets described below.
    if (file->read != ReadStatus::Ok)
        return reportRefusal(*file);
    const std::vector<uint8_t>& bytes = file->bytes;
    std::printf("%s: %zu bytes\n", argv[0], bytes.size());
    // A file shorter than the header skips this whole block, since every read in it needs the full
    // header, but still goes through the checks.
    if (bytes.size() >= slf::HeaderBytes) {
        const uint8_t* h = bytes.data();
        const char* names[8] = {"fileLength",          "paletteLength",    "backgroundLength",
                                "dataLength",          "frameTableLength", "placementTableLength",
                                "sequenceTableLength", "imageTableLength"};
        std::printf("header:\n");
        // The names must stay in stored order, because field i is read from byte 4 * i:
        // dataLength, at index 3, comes from byte 12.
        for (int i = 0; i < 8; ++i)
            std::printf("  %-22s %lu\n", names[i], (unsigned long)slf::read32(h + 4 * i));
        SceneLayout l = sceneLayout(h);
        std::printf("sections:\n");
        printSection("palette", l.palette, slf::read32(h + slf::PaletteLength), 0, 0);
        printSection("background", l.background, slf::read32(h + slf::BackgroundLength), 0, 0);
        printSection("data", l.data, slf::read32(h + slf::DataLength), 0, 0);
        printSection("frames", l.frameTable, slf::read32(h + slf::FrameTableLength), l.frameRecords,
                     slf::FrameBytes);
        printSection("placements", l.placementTable, slf::read32(h + slf::PlacementTableLength),
                     l.placementRecords, slf::PlacementBytes);
        printSection("sequences", l.sequenceTable, slf::read32(h + slf::SequenceTableLength),
                     l.sequenceRecords, slf::SequenceBytes);
        printSection("image table", l.imageTable, slf::read32(h + slf::ImageTableLength),
                     l.imageRecords, slf::ImageEntryBytes);
        // The comparison also protects the unsigned subtraction, which would wrap to a huge number
        // if the sections claimed to end past the file's last byte.
        if (l.end < bytes.size()) {
            std::printf("  %-16s at %7llu  %7llu bytes\n", "behind the tables",
                        (unsigned long long)l.end, (unsigned long long)(bytes.size() - l.end));
        }
        std::printf("counts: %lu frames, %lu placements, %lu sequences, %lu images\n",
                    (unsigned long)l.frameRecords, (unsigned long)l.placementRecords,
                    (unsigned long)l.sequenceRecords, (unsigned long)l.imageRecords);
    }
    int problems = 0;
    std::printf("checks:\n");
    checkSceneBytes(bytes.data(), uint32_t(bytes.size()), printProblem, &problems);
    if (problems == 0) {
        std::printf("  no problems\n");
        // Passing the byte checks is not taken as proof of loading: the scene is used only once
        // the loader reports Ok.
        if (file->report.result == LoadResult::Ok) {
            printContents(*file->scene);
        } else {
            return reportRefusal(*file);
        }
        return 0;
    }
    std::printf("%d problem%s: the game refuses this file\n", problems, problems == 1 ? "" : "s");
    return 1;
}

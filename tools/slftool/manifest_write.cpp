// manifest_write.cpp — `slftool extract`: a scene file as a manifest and pictures.
//
// The data section is cut into pictures (every Image record that an image entry or a placement
// refers to and that does not overlap an earlier one) and the bytes between them. Frames are
// written under the sequence that starts at them, placements under the frame that starts at
// them, so a file laid out in table order reads as a tree; any other reference is written as the
// record index or the offset it holds.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/capture/png_write.h"
#include "scene/scene_check.h"
#include "scene/scene_format.h"
#include "tools/slftool/commands.h"
#include "tools/slftool/manifest.h"
#include "tools/slftool/scene_file.h"

namespace {

// A run of exactly 1024 bytes still goes inline, as 32 lines of 64 digits; one byte more sends it
// to a file.
constexpr size_t InlineBytes = 1024; // longer runs of bytes go to a file of their own

// Two lowercase digits per byte, high half first and without separators, so the bytes 0x0a 0xff
// become "0aff".
std::string hex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

bool allZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i])
            return false;
    }
    return true;
}

// The bytes as readable text, for a comment, when they are a zero-padded name.
std::string asText(const uint8_t* p, size_t n) {
    // Reading stops at the first byte that is not printable ASCII or is a double quote, since the
    // result stands between quotes. Everything from there on must be zero: "ab" followed by zeros
    // is shown, while "ab", a zero and then "c" gives nothing, as does a field of zeros alone.
    std::string s;
    size_t i = 0;
    for (; i < n && p[i] >= 32 && p[i] < 127 && p[i] != '"'; ++i)
        s += char(p[i]);
    if (s.empty() || !allZero(p + i, n - i))
        return "";
    return "  # \"" + s + "\"";
}

// The encoder writes to the path that writeFileVia hands to the lambda, which need not be the
// final path.
bool writePng(const std::string& path, int w, int h, const uint8_t* pixels,
              const uint8_t* palette8) {
    return writeFileVia(path, [&](const std::string& to) {
        return capture::writeIndexedPng(to.c_str(), w, h, pixels, palette8);
    });
}

// Takes one scene apart. run() opens the manifest and finishes it, and writeAll() sets the order
// of the sections between. findPictures() must come before anything that names an image, because
// imageRef() looks offsets up in its result. The two cursors below are shared by the sequence,
// frame and placement writers and move forward only, so each record is written out once and later
// references to it become indexes.
struct Extractor {
    Extractor(const std::vector<uint8_t>& b, const std::string& d) : bytes(b), dir(d) {}
    // Held by reference, so the caller's vector must outlive the extractor.
    const std::vector<uint8_t>& bytes;
    std::string dir;
    SceneLayout l{};
    uint32_t dataLength = 0;
    FILE* out = nullptr;
    // The map's order matters: writeData() walks it by rising offset and fills the spaces between
    // neighbours.
    std::map<uint32_t, int> pictures; // offset in the data section → picture number
    int fileCount = 0;
    // Set where a step fails; extractScene() hands it on to its caller.
    std::string error;

    // There is no range check here. Positions are relied on because extractScene() builds an
    // Extractor only after checkSceneBytes() has reported no problem.
    const uint8_t* at(uint64_t position) const { return bytes.data() + position; }

    // A run of bytes: inline as hexadecimal, or in a file of its own when long.
    bool writeBytes(const char* key, const uint8_t* p, size_t n, const std::string& fileName) {
        if (n <= InlineBytes) {
            // Each line repeats the key and holds at most 32 bytes, so 70 bytes make lines of 32,
            // 32 and 6. An empty run writes no line and still succeeds.
            for (size_t done = 0; done < n; done += 32) {
                size_t part = n - done < 32 ? n - done : 32;
                std::fprintf(out, "%s hex %s\n", key, hex(p + done, part).c_str());
            }
            return true;
        }
        // The file is written before the manifest line that names it, so a failure leaves no line
        // pointing to a file that could not be made.
        if (!writeFileBytes(dir + "/" + fileName, std::vector<uint8_t>(p, p + n))) {
            error = "cannot write " + dir + "/" + fileName;
            return false;
        }
        std::fprintf(out, "%s file %s\n", key, fileName.c_str());
        return true;
    }

    // Offsets that findPictures() passed over, because they overlap an earlier picture or run past
    // the data section, have no number and keep their raw value.
    std::string imageRef(uint32_t offset) const {
        auto it = pictures.find(offset);
        if (it != pictures.end())
            return "picture " + std::to_string(it->second);
        return "offset " + std::to_string(offset);
    }

    // ", image 9, image 12": the image-table entries that name the picture at this offset.
    std::string usedAs(uint32_t offset) const {
        // Scans the whole image table for each picture. A picture that only placements refer to
        // gets an empty string.
        std::string names;
        for (uint32_t i = 0; i < l.imageRecords; ++i) {
            if (slf::read32(at(l.imageTable + i * slf::ImageEntryBytes + slf::ImageEntryImage)) ==
                offset)
                names += ", image " + std::to_string(i);
        }
        return names;
    }

    // Collects the candidate offsets, then accepts them from lowest to highest. The map serves as
    // a sorted set: an offset named by several entries is one key, and the bool is never read.
    void findPictures() {
        std::map<uint32_t, bool> offsets;
        for (uint32_t i = 0; i < l.imageRecords; ++i) {
            // Indexing alone inserts the key; no value needs to be assigned.
            offsets[slf::read32(
                at(l.imageTable + i * slf::ImageEntryBytes + slf::ImageEntryImage))];
        }
        for (uint32_t i = 0; i < l.placementRecords; ++i)
            offsets[slf::read32(at(l.placementTable + i * slf::PlacementBytes))];
        uint64_t covered = 0;
        int next = 0;
        for (const auto& [offset, unused] : offsets) {
            (void)unused;
            // The header has to lie inside the data section before its width and height can be
            // read. The sum is made in 64 bits so that an offset near the 32-bit limit can't wrap
            // and pass the test.
            if (offset < covered || uint64_t(offset) + slf::ImageHeaderBytes > dataLength)
                continue;
            const uint8_t* p = at(l.data + offset);
            // The record is its header plus one byte per pixel: a 10 x 5 picture at offset 100
            // ends 50 bytes after its header.
            uint64_t end = uint64_t(offset) + slf::ImageHeaderBytes +
                           uint64_t(slf::read16(p)) * slf::read16(p + 2);
            if (end > dataLength)
                continue; // reaches into the tables: kept as an offset
            // Only accepted records use up a number, so the numbers run from 0 without holes. A
            // picture that starts exactly at the previous end does not overlap and is accepted.
            pictures[offset] = next++;
            covered = end;
        }
    }

    bool writeData() {
        std::fprintf(out, "\n# The data section, in order: pictures and the bytes between them.\n");
        // The stored palette is converted once here and used for every picture in the section.
        uint8_t palette8[768];
        capture::palette6To8(at(l.palette), palette8);
        uint32_t position = 0;
        // Writes the bytes from position up to end and moves position there. When two pictures
        // touch there is nothing to write, and that counts as success.
        auto gap = [&](uint32_t end) {
            if (end <= position)
                return true;
            char name[32];
            // The name carries the offset of the run, such as data-001200.bin for 1200, which
            // keeps the names of different runs apart. It goes unused when the run is short enough
            // to be inline.
            std::snprintf(name, sizeof name, "data-%06u.bin", position);
            bool ok = writeBytes("bytes", at(l.data + position), end - position, name);
            position = end;
            return ok;
        };
        for (const auto& [offset, number] : pictures) {
            if (!gap(offset))
                return false;
            const uint8_t* p = at(l.data + offset);
            int w = slf::read16(p), h = slf::read16(p + 2);
            // No PNG is made for a picture without pixels. Both numbers are written because one of
            // them may be non-zero, and that value would otherwise be lost.
            if (w == 0 || h == 0) {
                std::fprintf(out, "picture %d empty %d %d  # no pixels%s\n", number, w, h,
                             usedAs(offset).c_str());
            } else {
                char name[32];
                std::snprintf(name, sizeof name, "picture-%03d.png", number);
                if (!writePng(dir + "/" + name, w, h, p + slf::ImageHeaderBytes, palette8)) {
                    error = std::string("cannot write ") + dir + "/" + name;
                    return false;
                }
                std::fprintf(out, "picture %d file %s  # %d x %d%s\n", number, name, w, h,
                             usedAs(offset).c_str());
            }
            // Steps over the header and the pixels; for an empty picture the product is 0 and only
            // the header is passed. The sum fits because findPictures() accepted only records that
            // end within dataLength.
            position = offset + slf::ImageHeaderBytes + uint32_t(w) * h;
        }
        // The bytes after the last picture, or the whole section when there are no pictures.
        return gap(dataLength);
    }

    // A reference to a run of count records of recordBytes from tableStart: nested when it starts
    // at the cursor, otherwise the record index or the raw offset.
    enum class Ref { Nested, Index, Raw };
    // index is set only when the result is not Raw. Nested means at or beyond the cursor, not just
    // on it: with the cursor at 4 and a run starting at 6, the caller first writes records 4 and 5
    // as spare. A run of count 0 can be nested too and still moves the cursor to its start.
    Ref classify(uint32_t offset, int32_t count, uint64_t tableStart, uint32_t recordBytes,
                 uint32_t records, uint32_t cursor, uint32_t& index) const {
        uint64_t position = l.data + offset;
        // Raw covers a position before the table, between two records or past its end. With
        // 10-byte records from 1000, position 1030 is record 3 and 1035 is raw. An index equal to
        // records is let through, as an empty run may start right at the end.
        if (position < tableStart || (position - tableStart) % recordBytes != 0 ||
            (position - tableStart) / recordBytes > records)
            return Ref::Raw;
        index = uint32_t((position - tableStart) / recordBytes);
        // A negative count, or a run longer than what is left of the table, can't be shown as
        // nested lines, so the count is written out beside the index.
        if (count < 0 || index + uint64_t(count) > records)
            return Ref::Index;
        // A start below the cursor has already been written under something else and can only be
        // referred to.
        return index >= cursor ? Ref::Nested : Ref::Index;
    }

    // Does not move the cursor; that is left to the callers.
    void writePlacement(uint32_t i) {
        const uint8_t* p = at(l.placementTable + i * slf::PlacementBytes);
        std::fprintf(out, "    place %s x %d y %d depth %d size %d mirrored %d",
                     imageRef(slf::read32(p)).c_str(), slf::readS16(p + slf::PlacementX),
                     slf::readS16(p + slf::PlacementY), slf::readS16(p + slf::PlacementDepth),
                     slf::readS16(p + slf::PlacementSizeChange),
                     slf::readS16(p + slf::PlacementMirrored));
        // Bytes 12 and 13 appear only when they are not both zero, so the usual line stays short
        // and no stored value is dropped.
        if (!allZero(p + 12, 2))
            std::fprintf(out, " unread %s", hex(p + 12, 2).c_str());
        std::fprintf(out, "  # place %u\n", i);
    }

    // The first placement not yet written. All records below it are already in the manifest.
    uint32_t placementCursor = 0;
    // Writes the placements that no frame has claimed, up to but not including upTo, and leaves
    // the cursor there.
    void sparePlacements(uint32_t upTo) {
        if (placementCursor >= upTo)
            return;
        std::fprintf(out, "spare-places\n");
        for (; placementCursor < upTo; ++placementCursor)
            writePlacement(placementCursor);
    }

    void writeFrame(uint32_t i) {
        const uint8_t* f = at(l.frameTable + i * slf::FrameBytes);
        uint32_t offset = slf::read32(f + slf::FramePlacements);
        int count = f[slf::FramePlacementCount];
        uint32_t index = 0;
        Ref ref = classify(offset, count, l.placementTable, slf::PlacementBytes, l.placementRecords,
                           placementCursor, index);
        // Spare placements have to come before the frame's own line; after it they would read as
        // placements of this frame.
        if (ref == Ref::Nested)
            sparePlacements(index);
        // A number the game has no effect for is written as stored, and marked so.
        std::fprintf(out, "  frame %s %d", f[slf::FrameSoundEffect] > 13 ? "raw-sound" : "sound",
                     f[slf::FrameSoundEffect]);
        // Bytes 5, 7 and 8 are written only when set, which keeps their values without lengthening
        // ordinary lines.
        if (f[5])
            std::fprintf(out, " unread5 %d", f[5]);
        if (f[7] || f[8])
            std::fprintf(out, " unread7 %s", hex(f + 7, 2).c_str());
        // A nested run needs no words here, since the lines that follow give both its start and
        // its count.
        if (ref == Ref::Index) {
            std::fprintf(out, " placements %u %d", index, count);
        } else if (ref == Ref::Raw) {
            std::fprintf(out, " raw-placements %u %d", offset, count);
        }
        std::fprintf(out, "  # frame %u\n", i);
        // The cursor now equals index, because sparePlacements() brought it there, so the next
        // count placements are this frame's.
        if (ref == Ref::Nested) {
            for (int k = 0; k < count; ++k)
                writePlacement(placementCursor++);
        }
    }

    // The first frame not yet written, used like placementCursor.
    uint32_t frameCursor = 0;
    // Spare frames go through writeFrame() as well, so they claim the placements they start at.
    void spareFrames(uint32_t upTo) {
        if (frameCursor >= upTo)
            return;
        std::fprintf(out, "spare-frames\n");
        for (; frameCursor < upTo; ++frameCursor)
            writeFrame(frameCursor);
    }

    void writeSequences() {
        std::fprintf(out, "\n# Sequences; the frames under a sequence are its frames, the "
                          "placements under a frame its placements.\n");
        for (uint32_t n = 0; n < l.sequenceRecords; ++n) {
            const uint8_t* s = at(l.sequenceTable + n * slf::SequenceBytes);
            uint32_t offset = slf::read32(s + slf::SequenceFrames);
            int16_t count = slf::readS16(s + slf::SequenceFrameCount);
            uint32_t index = 0;
            Ref ref = classify(offset, count, l.frameTable, slf::FrameBytes, l.frameRecords,
                               frameCursor, index);
            // As with placements, frames skipped over are written before the sequence line so that
            // they aren't taken for its own.
            if (ref == Ref::Nested)
                spareFrames(index);
            std::fprintf(out, "sequence %u", n);
            if (ref == Ref::Index) {
                std::fprintf(out, " frames %u %d", index, count);
            } else if (ref == Ref::Raw) {
                std::fprintf(out, " raw-frames %u %d", offset, count);
            }
            // The hexadecimal keeps the exact bytes; the text that asText() adds at the end of the
            // line is only a comment for the reader.
            if (!allZero(s, 16))
                std::fprintf(out, " unread %s", hex(s, 16).c_str());
            if (!allZero(s + 22, 6))
                std::fprintf(out, " unread22 %s", hex(s + 22, 6).c_str());
            // A stored value of -1 is left out, so a line without stored-frame stands for -1, not
            // for 0.
            int16_t stored = slf::readS16(s + slf::SequenceCurrentFrame);
            if (stored != -1)
                std::fprintf(out, " stored-frame %d", stored);
            std::fprintf(out, "%s\n", asText(s, 16).c_str());
            if (ref == Ref::Nested) {
                for (int k = 0; k < count; ++k)
                    writeFrame(frameCursor++);
            }
        }
        // Frames go first because writing them can still nest placements under them. In the other
        // order the placement cursor would already be at the end, and placements that could be
        // nested would be written as spare.
        spareFrames(l.frameRecords);
        sparePlacements(l.placementRecords);
    }

    // Several entries may name the same picture; each still gets a line of its own, in table
    // order, since its number is its place in the table.
    void writeImages() {
        std::fprintf(out, "\n# The image table: the numbers the game draws pictures by.\n");
        for (uint32_t n = 0; n < l.imageRecords; ++n) {
            const uint8_t* e = at(l.imageTable + n * slf::ImageEntryBytes);
            std::fprintf(out, "image %u %s", n,
                         imageRef(slf::read32(e + slf::ImageEntryImage)).c_str());
            if (!allZero(e, 16))
                std::fprintf(out, " unread %s", hex(e, 16).c_str());
            std::fprintf(out, "%s\n", asText(e, 16).c_str());
        }
    }

    bool writeSlack() {
        // A stretch of the file from from up to, but not including, to; key also gives the file
        // name if the run is long.
        struct Run {
            const char* key;
            uint64_t from, to;
        };
        // Each run starts behind the last whole record of one table and ends where the next
        // begins, which takes the tables to lie in the order frames, placements, sequences,
        // images. The last run is whatever follows l.end.
        const Run runs[] = {
            {"frame-slack", l.frameTable + uint64_t(l.frameRecords) * slf::FrameBytes,
             l.placementTable},
            {"placement-slack",
             l.placementTable + uint64_t(l.placementRecords) * slf::PlacementBytes,
             l.sequenceTable},
            {"sequence-slack", l.sequenceTable + uint64_t(l.sequenceRecords) * slf::SequenceBytes,
             l.imageTable},
            {"image-slack", l.imageTable + uint64_t(l.imageRecords) * slf::ImageEntryBytes, l.end},
            {"trailing", l.end, bytes.size()},
        };
        bool any = false;
        for (const Run& r : runs) {
            // Skipping empty runs here also keeps the subtraction below from going negative.
            if (r.to <= r.from)
                continue;
            // The heading appears once, and only if there is something to put under it.
            if (!any) {
                std::fprintf(out, "\n# Bytes behind the whole records of a table, and behind "
                                  "the file's last table.\n");
            }
            any = true;
            if (!writeBytes(r.key, at(r.from), size_t(r.to - r.from), std::string(r.key) + ".bin"))
                return false;
        }
        return true;
    }

    // Writes the stored values, not the converted ones used for the PNG files. One component above
    // 63 is enough to mark the whole entry raw-colour, as with 64, 0, 0.
    void writePalette() {
        std::fprintf(out, "\n# The palette: index, red, green, blue (0 to 63).\n");
        const uint8_t* p = at(l.palette);
        for (int i = 0; i < 256; ++i) {
            std::fprintf(out, "%s %d %d %d %d\n",
                         p[3 * i] > 63 || p[3 * i + 1] > 63 || p[3 * i + 2] > 63 ? "raw-colour"
                                                                                 : "colour",
                         i, p[3 * i], p[3 * i + 1], p[3 * i + 2]);
        }
    }

    bool run() {
        // The layout and the data length are needed by all later steps, so they are read before
        // anything is written.
        l = sceneLayout(bytes.data());
        dataLength = slf::read32(at(slf::DataLength));
        std::string path = dir + "/" + ManifestName;
        // The callback writes nothing, as only the name of the temporary file is wanted; the
        // manifest is then written to it through out. An empty name means failure.
        std::string temporary = writeBeside(path, [](const std::string&) { return true; });
        out = temporary.empty() ? nullptr : std::fopen(temporary.c_str(), "w");
        if (!out) {
            if (!temporary.empty())
                std::remove(temporary.c_str());
            error = "cannot write " + path;
            return false;
        }
        // writeAll() closes out on every path, so the file is already closed when it is renamed or
        // removed.
        bool ok = writeAll(path);
        // The manifest takes its name last, only when it and every picture are whole.
        if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
            error = "cannot write " + path;
            ok = false;
        }
        // Only the unfinished manifest is removed; pictures and byte files already written stay in
        // the directory.
        if (!ok)
            std::remove(temporary.c_str());
        return ok;
    }

    bool writeAll(const std::string& path) {
        std::fprintf(out, "shiftfight-scene 1\n");
        uint8_t palette8[768];
        capture::palette6To8(at(l.palette), palette8);
        // Any other length than that of a full 320 x 133 picture is written as no background.
        if (slf::read32(at(slf::BackgroundLength)) == slf::BackgroundBytes) {
            if (!writePng(dir + "/background.png", 320, 133, at(l.background), palette8)) {
                error = "cannot write " + dir + "/background.png";
                std::fclose(out);
                return false;
            }
            std::fprintf(out, "background file background.png\n");
        } else {
            std::fprintf(out, "background none\n");
        }
        // Must precede writeData(), which walks the pictures found here, and the tables after it,
        // which refer to them by number.
        findPictures();
        bool ok = writeData();
        if (ok) {
            writeSequences();
            writeImages();
            ok = writeSlack();
        }
        if (ok)
            writePalette();
        // fflush() hands the buffered text to the system and fsync() asks for it to reach the
        // disk, both before run() renames the file. Otherwise a crash could leave the final name
        // on incomplete contents.
        if (ok && (std::fflush(out) != 0 || ::fsync(fileno(out)) != 0)) {
            error = "cannot write " + path;
            ok = false;
        }
        // The file is closed even after a failure. A failed close sets the message only if all
        // went well before, so an earlier, more exact error is kept.
        if (std::fclose(out) != 0 && ok) {
            error = "cannot write " + path;
            return false;
        }
        return ok;
    }
};

// Carries the message out of the keepFirst() callback.
struct FirstProblem {
    std::string text;
};

// context must point to a FirstProblem. The text is copied, and later problems are ignored once
// one is held.
void keepFirst(void* context, const char* problem) {
    auto* first = static_cast<FirstProblem*>(context);
    if (first->text.empty())
        first->text = problem;
}

} // namespace

// Checks the bytes before it makes the directory, so a refused file leaves nothing behind. error
// is empty on success.
bool extractScene(const std::vector<uint8_t>& bytes, const std::string& dir, std::string& error) {
    FirstProblem first;
    // The size is tested first, so an oversized file never reaches checkSceneBytes(); in that case
    // no problem text exists and the fallback message is used.
    if (bytes.size() > slf::SceneAreaBytes ||
        checkSceneBytes(bytes.data(), uint32_t(bytes.size()), keepFirst, &first) > 0) {
        error = "the game refuses this file: " +
                (first.text.empty() ? std::string("it is too large") : first.text);
        return false;
    }
    std::error_code made;
    // An existing directory is no error here, and failures come back in made instead of as an
    // exception.
    std::filesystem::create_directories(dir, made);
    if (made) {
        error = "cannot make " + dir + ": " + made.message();
        return false;
    }
    Extractor x(bytes, dir);
    bool ok = x.run();
    error = x.error;
    return ok;
}

// argv[0] is the scene file and argv[1] the directory to fill; the caller must supply both, as the
// count is not looked at.
int cmdExtract(int /*argc*/, char** argv) {
    auto file = openScene(argv[0]);
    if (file->read != ReadStatus::Ok)
        return reportRefusal(*file);
    std::string error;
    if (!extractScene(file->bytes, argv[1], error)) {
        std::fprintf(stderr, "slftool: %s: %s\n", argv[0], error.c_str());
        return 1;
    }
    std::printf("%s: taken apart into %s/%s\n", argv[0], argv[1], ManifestName);
    return 0;
}

// manifest_read.cpp — `slftool build`: a folder written by extract (and perhaps edited) back into
// a scene file.
//
// The manifest is read line by line; data, frames, placements, sequences and image entries are
// appended in the order they appear. References to pictures are resolved at the end, so a picture
// that changed size moves everything behind it and every reference follows. File names in the
// manifest must be plain names inside the folder. The result must pass the loader's checks, or
// nothing is written.
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/capture/png_write.h"
#include "scene/scene_check.h"
#include "scene/scene_writer.h"
#include "tools/slftool/commands.h"
#include "tools/slftool/manifest.h"
#include "tools/slftool/png_read.h"
#include "tools/slftool/scene_file.h"

namespace {

// Turns the manifest's text into a SceneWriter and that into scene bytes. buildFromManifest feeds
// each line to Builder::parseLine, which splits it into tokens and calls the handler for its
// keyword; the handlers take tokens through word, number and hexBytes and append to the writer.
// References by picture number are set aside until the last line has been read, when resolve swaps
// them for data offsets. Colours are compared and the loader's checks run after that. A bad line
// throws BuildError, which buildFromManifest catches and hands back as its error text.
struct BuildError {
    std::string text;
};

// A manifest of the largest scene the game takes is a few megabytes; more is not a manifest.
constexpr uint64_t MaxManifestBytes = 64u << 20;
// A PNG of at most 284,480 pixels, however badly compressed, stays well below this.
constexpr uint64_t MaxPngBytes = 64u << 20;

// The folder as the file system sees it, with every link followed.
std::string realFolder(const std::string& dir) {
    // A name that cannot be resolved comes back as it was given, so the caller still has a prefix
    // to compare with.
    char resolved[PATH_MAX];
    return ::realpath(dir.c_str(), resolved) ? std::string(resolved) : dir;
}

// The colours a PNG shows for the indices it uses, to notice an editor that re-ordered them.
struct PngColours {
    std::string path;
    uint8_t palette[768];
    // Set for each index that occurs in the pixels. compareColours skips the rest, so an editor
    // may put any colour in an unused entry.
    bool used[256];
};

struct Builder {
    std::string dir;
    std::vector<PngColours> pngColours;
    SceneWriter w;
    // Counted from 1. resolve sets it back to the line of a reference, so that fail names the line
    // to edit and not the last one read.
    int line = 0;
    std::vector<std::string> tokens;
    size_t next = 0; // the next token of the line

    std::map<long, uint32_t> pictures;     // picture number → offset in the data section
    // Runs parallel to w.placements: place() appends to both, and resolve() uses one index for
    // both.
    std::vector<long> placementPicture;    // per placement: its picture, or -1 for an offset
    std::vector<long> imagePicture;        // per image entry: the same
    std::vector<int> placementPictureLine; // where each reference was made, for errors
    std::vector<int> imagePictureLine;
    // Indices of the sequence and the frame whose counts grow as frame and place lines follow, or
    // -1 when such lines are appended without being counted for an owner. Being indices, they stay
    // valid when the lists grow.
    int ownerSequence = -1, ownerFrame = -1;
    bool sawHeader = false;

    // Leaves the handlers from any depth, so they need no error returns. It never returns, which
    // is why the digit lambda in hexBytes can end with it.
    [[noreturn]] void fail(const std::string& why) {
        throw BuildError{std::string(ManifestName) + " line " + std::to_string(line) + ": " + why};
    }

    bool more() const { return next < tokens.size(); }
    std::string word() {
        if (!more())
            fail("the line ends too early");
        return tokens[next++];
    }
    // Takes the next token as a number from low to high, both included. Callers cast the result to
    // narrower types and rely on these limits to keep the value unchanged.
    long long number(long long low, long long high) {
        std::string t = word();
        long long v = 0;
        if (!parseNumber(t.c_str(), v) || v < low || v > high) {
            fail("'" + t + "' is not a number from " + std::to_string(low) + " to " +
                 std::to_string(high));
        }
        return v;
    }
    // With exactly at 0 any length will do. Callers that copy into a fixed field pass its size,
    // and their memcpy depends on this check.
    std::vector<uint8_t> hexBytes(size_t exactly = 0) {
        std::string t = word();
        std::vector<uint8_t> out;
        auto digit = [&](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            fail("'" + t + "' is not hexadecimal");
        };
        if (t.size() % 2)
            fail("'" + t + "' has an odd number of hexadecimal digits");
        // Two digits make a byte, the high half first: 'a4' gives 10 << 4 | 4 = 164. The length is
        // even by now, so i + 1 stays inside the token.
        for (size_t i = 0; i < t.size(); i += 2)
            out.push_back(uint8_t(digit(t[i]) << 4 | digit(t[i + 1])));
        if (exactly && out.size() != exactly)
            fail("'" + t + "' should be " + std::to_string(exactly) + " bytes");
        return out;
    }
    std::string fileName() {
        std::string name = word();
        // The leading dot rules out '.' and '..' along with hidden names; a slash of either kind
        // would make the name a path.
        if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos)
            fail("'" + name + "' is not a plain file name inside the folder");
        std::string path = dir + "/" + name;
        // A link may name a file of the folder, never one outside it.
        char resolved[PATH_MAX];
        // A name that does not resolve passes here; a missing file is reported by whichever
        // function reads it.
        if (::realpath(path.c_str(), resolved)) {
            std::string real(resolved), folder = realFolder(dir);
            // The slash is part of the comparison: for the folder /a/b, the file /a/bc/x is
            // compared as '/a/bc' against '/a/b/' and refused. Without it, a neighbouring folder
            // with a longer name would match.
            if (real.compare(0, folder.size() + 1, folder + "/") != 0)
                fail(path + " leads out of the folder (to " + real + ")");
        }
        return path;
    }
    // A regular file of at most limit bytes, or a failure that says what is wrong with it.
    void mustBeReadable(const std::string& path, uint64_t limit) {
        // Runs before the PNG reader gets the path, so a folder or a pipe is turned away with its
        // own message. stat follows links, so it is the target that is measured.
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            fail(path + " is missing");
        if (!S_ISREG(st.st_mode))
            fail(path + " is not a regular file");
        if (uint64_t(st.st_size) > limit)
            fail(path + " is too large (" + std::to_string(st.st_size) + " bytes)");
    }
    // "hex HEX" or "file NAME".
    std::vector<uint8_t> byteRun() {
        std::string kind = word();
        if (kind == "hex")
            return hexBytes();
        if (kind != "file")
            fail("expected 'hex' or 'file', not '" + kind + "'");
        std::string path = fileName();
        std::vector<uint8_t> bytes;
        int error = 0;
        ReadStatus status = readRegularFile(path, slf::SceneAreaBytes, bytes, &error);
        if (status == ReadStatus::TooLarge)
            fail(path + " is larger than the scene area");
        if (status != ReadStatus::Ok)
            fail(path + " is " + readStatusText(status, error));
        return bytes;
    }
    // "picture N" or "offset O": the picture number, or -1 with the offset in raw.
    long imageRef(uint32_t& raw) {
        // Picture numbers start at 0, which leaves -1 free to mean an offset. For a picture, raw
        // stays 0 until resolve fills in the field.
        std::string kind = word();
        raw = 0;
        if (kind == "picture")
            return number(0, 1000000);
        if (kind != "offset")
            fail("expected 'picture' or 'offset', not '" + kind + "'");
        raw = uint32_t(number(0, 0xFFFFFFFF));
        return -1;
    }

    std::vector<uint8_t> readPng(const std::string& path, int& width, int& height) {
        mustBeReadable(path, MaxPngBytes);
        // The size is known only once the PNG has been read, so the buffer starts at the full
        // scene area and is cut to width x height afterwards.
        std::vector<uint8_t> pixels(slf::SceneAreaBytes);
        uint8_t palette8[768];
        if (!capture::readIndexedPng(path.c_str(), pixels.data(), int(pixels.size()), &width,
                                     &height, palette8))
            fail(path + " is not an 8-bit palette-indexed PNG of at most 284480 pixels");
        pixels.resize(size_t(width) * height);
        PngColours used{path, {}, {}};
        std::memcpy(used.palette, palette8, 768);
        for (uint8_t index : pixels)
            used.used[index] = true;
        // Kept until the whole manifest is read, because colour lines may come after the pictures
        // they apply to.
        pngColours.push_back(used);
        return pixels;
    }

    void picture() {
        // The number is only a label for references: gaps and any order are accepted, but a second
        // use would leave it unclear which picture is meant. The pixels join the data section at
        // once, at the place of this line.
        long n = number(0, 1000000);
        if (pictures.count(n))
            fail("picture " + std::to_string(n) + " is given twice");
        std::string kind = word();
        if (kind == "empty") {
            long width = number(0, 65535), height = number(0, 65535);
            // One side may still be non-zero: 0 x 12 keeps its 12 and has no pixels.
            if (width * height != 0)
                fail("an empty picture has a width or a height of 0");
            pictures[n] = addImage(w, uint16_t(width), uint16_t(height), nullptr);
        } else if (kind == "file") {
            std::string path = fileName();
            int width = 0, height = 0;
            std::vector<uint8_t> pixels = readPng(path, width, height);
            // Both sides are cast to 16 bits below, where 65536 would turn into 0.
            if (width > 65535 || height > 65535)
                fail(path + " is larger than 65535 pixels across or down");
            pictures[n] = addImage(w, uint16_t(width), uint16_t(height), pixels.data());
        } else {
            fail("expected 'file' or 'empty', not '" + kind + "'");
        }
    }

    void background() {
        std::string kind = word();
        // Also undoes a background given on an earlier line, since the last background line
        // counts.
        if (kind == "none") {
            w.background.clear();
            return;
        }
        if (kind != "file")
            fail("expected 'file' or 'none', not '" + kind + "'");
        std::string path = fileName();
        int width = 0, height = 0;
        w.background = readPng(path, width, height);
        // Both sides are compared, as a picture of 133 x 320 has the same 42,560 pixels.
        if (width != 320 || height != 133) {
            fail(path + " is " + std::to_string(width) + " x " + std::to_string(height) +
                 "; the background is 320 x 133");
        }
    }

    void sequence() {
        long n = number(0, MaxSequences);
        // The number is a check and not a choice: sequences are listed from 0 without gaps, so a
        // line moved, lost or doubled in editing is noticed here.
        if (size_t(n) != w.sequences.size()) {
            fail("this is sequence " + std::to_string(w.sequences.size()) + ", not " +
                 std::to_string(n));
        }
        WriterSequence s;
        // Stays true unless the line names its own range of frames; the frame lines that follow
        // then belong to this sequence.
        bool nested = true;
        while (more()) {
            std::string key = word();
            if (key == "frames") {
                s.firstFrame = int32_t(number(0, MaxFrames));
                s.frameCount = int16_t(number(-32768, 32767));
                nested = false;
            } else if (key == "raw-frames") {
                // No frame index applies here: the stored value travels in rawFrames, and
                // firstFrame is -1.
                s.firstFrame = -1;
                s.rawFrames = uint32_t(number(0, 0xFFFFFFFFL));
                s.frameCount = int16_t(number(-32768, 32767));
                nested = false;
            } else if (key == "unread") {
                std::vector<uint8_t> b = hexBytes(16);
                std::memcpy(s.unread, b.data(), 16);
            } else if (key == "unread22") {
                std::vector<uint8_t> b = hexBytes(6);
                std::memcpy(s.unread22, b.data(), 6);
            } else if (key == "stored-frame") {
                s.storedCurrentFrame = int16_t(number(-32768, 32767));
            } else {
                fail("a sequence has no '" + key + "'");
            }
        }
        if (nested) {
            // With 12 frames read so far, the sequence starts at frame 12 with a count of 0, and
            // each frame line that follows raises the count by one.
            s.firstFrame = int32_t(w.frames.size());
            s.frameCount = 0;
        }
        w.sequences.push_back(s);
        // A sequence with a range of its own takes no owner's role; the frames after it would
        // otherwise be added to a count the line already gave.
        ownerSequence = nested ? int(n) : -1;
        ownerFrame = -1;
    }

    void frame() {
        WriterFrame f;
        bool nested = true;
        while (more()) {
            std::string key = word();
            if (key == "sound") {
                f.soundEffect = uint8_t(number(0, 13)); // the game's effects, 0 for none
            } else if (key == "raw-sound") {
                f.soundEffect = uint8_t(number(0, 255)); // as stored, meant or not
            } else if (key == "unread5") {
                f.unread5 = uint8_t(number(0, 255));
            } else if (key == "unread7") {
                std::vector<uint8_t> b = hexBytes(2);
                f.unread7[0] = b[0];
                f.unread7[1] = b[1];
            } else if (key == "placements") {
                f.firstPlacement = int32_t(number(0, MaxPlacements));
                f.placementCount = uint8_t(number(0, 255));
                nested = false;
            } else if (key == "raw-placements") {
                f.firstPlacement = -1;
                f.rawPlacements = uint32_t(number(0, 0xFFFFFFFFL));
                f.placementCount = uint8_t(number(0, 255));
                nested = false;
            } else {
                fail("a frame has no '" + key + "'");
            }
        }
        if (nested) {
            // The same scheme one level down: the frame starts at the next placement to be read,
            // and place() counts upwards from 0.
            f.firstPlacement = int32_t(w.placements.size());
            f.placementCount = 0;
        }
        if (ownerSequence >= 0) {
            WriterSequence& s = w.sequences[size_t(ownerSequence)];
            // Tested before the increment, because 32767 is the largest value the 16-bit count can
            // hold.
            if (s.frameCount == 32767)
                fail("a sequence has at most 32767 frames");
            ++s.frameCount;
        }
        w.frames.push_back(f);
        // The frame has just been appended, so its index is the size less one. A frame with a
        // range of its own leaves later place lines uncounted.
        ownerFrame = nested ? int(w.frames.size()) - 1 : -1;
    }

    void place() {
        WriterPlacement p;
        uint32_t raw = 0;
        // The reference comes first on the line; the keys after it may stand in any order.
        long pic = imageRef(raw);
        p.image = raw;
        while (more()) {
            std::string key = word();
            // Handled before the number below is read, since its value is hexadecimal digits and
            // the other keys each take one signed 16-bit number.
            if (key == "unread") {
                std::vector<uint8_t> b = hexBytes(2);
                p.unread[0] = b[0];
                p.unread[1] = b[1];
                continue;
            }
            int16_t v = int16_t(number(-32768, 32767));
            if (key == "x") {
                p.x = v;
            } else if (key == "y") {
                p.y = v;
            } else if (key == "depth") {
                p.depth = v;
            } else if (key == "size") {
                p.sizeChange = v;
            } else if (key == "mirrored") {
                p.mirrored = v;
            } else {
                fail("a placement has no '" + key + "'");
            }
        }
        if (ownerFrame >= 0) {
            WriterFrame& f = w.frames[size_t(ownerFrame)];
            // The count is a single byte, so one more after 255 would wrap to 0 and the frame
            // would lose its placements.
            if (f.placementCount == 255)
                fail("a frame has at most 255 placements");
            ++f.placementCount;
        }
        w.placements.push_back(p);
        // An entry is added for an offset too, as -1, to keep both lists as long as w.placements.
        placementPicture.push_back(pic);
        placementPictureLine.push_back(line);
    }

    void image() {
        long n = number(0, MaxImageEntries);
        // As with sequences, the number must be the next one in order.
        if (size_t(n) != w.images.size())
            fail("this is image " + std::to_string(w.images.size()) + ", not " + std::to_string(n));
        WriterImageEntry e;
        uint32_t raw = 0;
        long pic = imageRef(raw);
        e.image = raw;
        while (more()) {
            std::string key = word();
            if (key != "unread")
                fail("an image has no '" + key + "'");
            std::vector<uint8_t> b = hexBytes(16);
            std::memcpy(e.unread, b.data(), 16);
        }
        w.images.push_back(e);
        // These two lists grow together with w.images, so that resolve can use one index for all
        // three.
        imagePicture.push_back(pic);
        imagePictureLine.push_back(line);
    }

    // "colour": the VGA's 6-bit components; "raw-colour": any bytes, as a file stored them.
    void colour(long high) {
        // Each entry takes three bytes: colour 5 fills bytes 15, 16 and 17. Entries that no line
        // names keep what the writer started with.
        long i = number(0, 255);
        for (int c = 0; c < 3; ++c)
            w.palette[i * 3 + c] = uint8_t(number(0, high));
    }

    void append(std::vector<uint8_t>& to) {
        // Adds to what is there, so a long run may be split over several lines. For the data
        // section, the order among bytes and picture lines is the order in the file.
        std::vector<uint8_t> b = byteRun();
        to.insert(to.end(), b.begin(), b.end());
    }

    void parseLine(const std::string& text) {
        tokens.clear();
        next = 0;
        std::istringstream in(text);
        std::string t;
        while (in >> t) {
            // A token that begins with '#' ends the line, while one inside a token is kept.
            // Splitting at white space also drops the carriage return of a DOS line ending, and
            // means that a file name cannot contain a space.
            if (t[0] == '#')
                break;
            tokens.push_back(t);
        }
        // Blank and comment lines return before the owners are touched, so they may stand between
        // a frame and its places.
        if (tokens.empty())
            return;
        std::string key = word();
        // The first line with any content has to be the header, and no keyword is looked at before
        // it.
        if (!sawHeader) {
            if (key != "shiftfight-scene" || word() != "1")
                fail("a manifest begins with 'shiftfight-scene 1'");
            sawHeader = true;
            return;
        }
        // Frames and places keep their owners. Spare places (the placements that come before the
        // next frame's own, in a frame table laid out in order) end the frame that owned places,
        // not the sequence that owns the frames around them.
        if (key == "spare-places") {
            ownerFrame = -1;
        } else if (key != "frame" && key != "place") {
            // A spare-frames line comes through here as well, so the frames after it are appended
            // without belonging to a sequence.
            ownerSequence = ownerFrame = -1;
        }
        if (key == "background") {
            background();
        } else if (key == "picture") {
            picture();
        } else if (key == "bytes") {
            append(w.data);
        } else if (key == "sequence") {
            sequence();
        } else if (key == "frame") {
            frame();
        } else if (key == "place") {
            place();
        } else if (key == "spare-frames" || key == "spare-places") {
            // Their whole effect is on the owners above.
            ;
        } else if (key == "image") {
            image();
        } else if (key == "frame-slack") {
            append(w.frameSlack);
        } else if (key == "placement-slack") {
            append(w.placementSlack);
        } else if (key == "sequence-slack") {
            append(w.sequenceSlack);
        } else if (key == "image-slack") {
            append(w.imageSlack);
        } else if (key == "trailing") {
            append(w.trailing);
        } else if (key == "colour") {
            colour(63);
        } else if (key == "raw-colour") {
            colour(255);
        } else {
            fail("unknown line '" + key + "'");
        }
        // Handlers that read a fixed number of words leave any surplus to this test, so a mistyped
        // extra value is not silently ignored.
        if (more())
            fail("too much on the line: '" + tokens[next] + "'");
    }

    // Fills in the offset for each reference by picture number; field picks the member to write,
    // so one loop serves placements and image entries. It must run after the last line, since a
    // reference may name a picture given further down.
    void resolve(std::vector<long>& refs, std::vector<int>& lines,
                 uint32_t& (*field)(SceneWriter&, size_t)) {
        for (size_t i = 0; i < refs.size(); ++i) {
            // A direct offset was stored when its line was read.
            if (refs[i] < 0)
                continue;
            auto it = pictures.find(refs[i]);
            if (it == pictures.end()) {
                line = lines[i];
                fail("there is no picture " + std::to_string(refs[i]));
            }
            field(w, i) = it->second;
        }
    }
};

uint32_t& placementImage(SceneWriter& w, size_t i) {
    return w.placements[i].image;
}
uint32_t& entryImage(SceneWriter& w, size_t i) {
    return w.images[i].image;
}

// The callback for checkSceneBytes: context is the list to fill. The text is copied, so problem
// need not outlive the call.
void collect(void* context, const char* problem) {
    auto* list = static_cast<std::vector<std::string>*>(context);
    list->push_back(problem);
}

// A warning for every PNG that shows a used index in another colour than the scene's palette:
// the indices are what the game draws, so an editor that re-ordered the palette changed them.
void compareColours(const Builder& b, std::vector<std::string>* warnings) {
    if (!warnings)
        return;
    uint8_t scene8[768];
    // The scene holds 6-bit components and the PNG 8-bit ones, so the scene's are widened before
    // the bytes are compared.
    capture::palette6To8(b.w.palette, scene8);
    for (const PngColours& png : b.pngColours) {
        for (int i = 0; i < 256; ++i) {
            if (png.used[i] && std::memcmp(png.palette + 3 * i, scene8 + 3 * i, 3) != 0) {
                warnings->push_back(png.path + ": index " + std::to_string(i) +
                                    " shows another colour than the scene's palette entry " +
                                    std::to_string(i) +
                                    "; the game draws the index (was the palette re-ordered?)");
                // One warning per PNG will do: a re-ordered palette usually differs in many
                // entries.
                break;
            }
        }
    }
}

} // namespace

bool buildFromManifest(const std::string& dir, std::vector<uint8_t>& bytes, std::string& error,
                       std::vector<std::string>* warnings) {
    std::string path = dir + "/" + ManifestName;
    std::vector<uint8_t> manifest;
    int readError = 0;
    ReadStatus status = readRegularFile(path, MaxManifestBytes, manifest, &readError);
    if (status != ReadStatus::Ok) {
        error = path + " is " + readStatusText(status, readError);
        return false;
    }
    Builder b;
    b.dir = dir;
    try {
        std::string text;
        // Goes one step past the last byte, so that a final line without a newline is parsed too.
        // After a final newline this gives an empty line, which has no effect.
        for (size_t i = 0; i <= manifest.size(); ++i) {
            if (i == manifest.size() || manifest[i] == '\n') {
                ++b.line;
                b.parseLine(text);
                text.clear();
            } else {
                text += char(manifest[i]);
            }
        }
        // Reached with no header when the manifest is empty or holds only comments.
        if (!b.sawHeader)
            b.fail("a manifest begins with 'shiftfight-scene 1'");
        b.resolve(b.placementPicture, b.placementPictureLine, placementImage);
        b.resolve(b.imagePicture, b.imagePictureLine, entryImage);
    } catch (const BuildError& e) {
        error = e.text;
        return false;
    }
    // Done before the loader's checks, so the caller gets the colour warnings even when the file
    // is then refused.
    compareColours(b, warnings);
    // Filled before the checks below, so after a false return bytes may hold a refused file;
    // callers must go by the result.
    bytes = buildScene(b.w);
    std::vector<std::string> problems;
    // The checker takes a 32-bit size, and the cast below would cut a larger one short.
    if (bytes.size() > 0xFFFFFFFFu) {
        error = "the file would be larger than 4 GB";
        return false;
    }
    checkSceneBytes(bytes.data(), uint32_t(bytes.size()), collect, &problems);
    if (!problems.empty()) {
        error = "the game would refuse the file: " + problems[0];
        if (problems.size() > 1)
            error += " (and " + std::to_string(problems.size() - 1) + " more)";
        return false;
    }
    return true;
}

int cmdBuild(int /*argc*/, char** argv) {
    std::vector<uint8_t> bytes;
    std::string error;
    std::vector<std::string> warnings;
    bool built = buildFromManifest(argv[0], bytes, error, &warnings);
    // Printed whether or not the build succeeded, as they may help to explain a failure.
    for (const std::string& w : warnings)
        std::fprintf(stderr, "slftool: warning: %s\n", w.c_str());
    if (!built) {
        std::fprintf(stderr, "slftool: %s: %s\n", argv[0], error.c_str());
        return 1;
    }
    // Reached only with a complete, accepted scene, so a failed build leaves an existing output
    // file as it was.
    if (!writeFileBytes(argv[1], bytes)) {
        std::fprintf(stderr, "slftool: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu bytes\n", argv[1], bytes.size());
    return 0;
}

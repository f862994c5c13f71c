// png_write.cpp — PNG writing through libpng, into a file or into memory.
#include "platform/capture/png_write.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/pc/picture.h"

namespace {

// zlib's buffers for one file come to about 270 KB. Given back to the C library they are often
// returned to the system, and the next file faults them in again page by page, which cost the
// runner more than a tenth of its time with --frames; so the writer keeps them for the next file.
struct KeptBlock {
    void* block;
    png_alloc_size_t size;
};
struct KeptBlocks {
    KeptBlock blocks[8];
    ~KeptBlocks() { // a frame writer thread that ends gives its blocks back
        for (KeptBlock& k : blocks) {
            if (k.block)
                std::free(static_cast<max_align_t*>(k.block) - 1);
        }
    }
};
thread_local KeptBlocks kept;

png_voidp keptMalloc(png_structp, png_alloc_size_t size) {
    for (KeptBlock& k : kept.blocks) {
        if (k.block && k.size == size) {
            void* block = k.block;
            k.block = nullptr;
            return block;
        }
    }
    auto* header = static_cast<max_align_t*>(std::malloc(sizeof(max_align_t) + size));
    if (!header)
        return nullptr;
    *reinterpret_cast<png_alloc_size_t*>(header) = size;
    return header + 1;
}

void keptFree(png_structp, png_voidp block) {
    if (!block)
        return;
    max_align_t* header = static_cast<max_align_t*>(block) - 1;
    for (KeptBlock& k : kept.blocks) {
        if (!k.block) {
            k = KeptBlock{block, *reinterpret_cast<png_alloc_size_t*>(header)};
            return;
        }
    }
    std::free(header);
}

// The picture's chunks and rows, into whatever output png was given.
void writeImage(png_structp png, png_infop info, int width, int height, int colorType,
                const uint8_t* rows, int rowBytes, const uint8_t* palette8, int level) {
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (level != capture::SmallPng) {
        png_set_compression_level(png, level);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE); // palette rows gain little
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color colors[256];
        for (int i = 0; i < 256; ++i)
            colors[i] = png_color{palette8[i * 3], palette8[i * 3 + 1], palette8[i * 3 + 2]};
        png_set_PLTE(png, info, colors, 256);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rows + size_t(y) * size_t(rowBytes)));
    png_write_end(png, nullptr);
}

// Opens the file for writing over whatever it holds. A file that is there already is written over
// in place and cut to the new length at the end (finishFile), never emptied first: emptying it
// gives its blocks back and the file system then forces the new ones out at once, which made a
// run with --frames into a folder of older frames twice as slow as into an empty one.
struct OpenFile {
    FILE* f;
    bool cutAtEnd;
};

OpenFile openOver(const char* path) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return OpenFile{nullptr, false};
    struct stat st;
    bool cutAtEnd = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    FILE* f = ::fdopen(fd, "wb");
    if (!f)
        ::close(fd);
    return OpenFile{f, cutAtEnd};
}

// Ends the file at what was written: an older, longer file's tail goes.
bool finishFile(FILE* f, bool cutAtEnd) {
    bool ok = true;
    if (cutAtEnd) {
        long length = std::fflush(f) == 0 ? std::ftell(f) : -1;
        ok = length >= 0 && ::ftruncate(::fileno(f), off_t(length)) == 0;
    }
    return std::fclose(f) == 0 && ok;
}

bool writePng(const char* path, int width, int height, int colorType, const uint8_t* rows,
              int rowBytes, const uint8_t* palette8, int level) {
    const OpenFile out = openOver(path);
    FILE* f = out.f;
    if (!f)
        return false;
    thread_local char buffer[1 << 16]; // a picture of the game in one write
    std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                                nullptr, keptMalloc, keptFree);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        finishFile(f, out.cutAtEnd);
        return false;
    }
    png_init_io(png, f);
    writeImage(png, info, width, height, colorType, rows, rowBytes, palette8, level);
    png_destroy_write_struct(&png, &info);
    return finishFile(f, out.cutAtEnd);
}

// The in-memory form's output: the file's bytes, grown as libpng hands them over.
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        out->insert(out->end(), data, data + n);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown)
        png_error(png, "no memory"); // leaves by longjmp, so not from inside the handler
}

void flushNothing(png_structp) {}

} // namespace

namespace capture {

bool writeRgbPng(const char* path, int width, int height, const uint8_t* rgb) {
    return writePng(path, width, height, PNG_COLOR_TYPE_RGB, rgb, width * 3, nullptr, SmallPng);
}

bool writeIndexedPng(const char* path, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette8, int level) {
    return writePng(path, width, height, PNG_COLOR_TYPE_PALETTE, pixels, width, palette8, level);
}

bool encodeIndexedPng(std::vector<uint8_t>& out, int width, int height, const uint8_t* pixels,
                      const uint8_t* palette8) {
    out.clear();
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                                nullptr, keptMalloc, keptFree);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    writeImage(png, info, width, height, PNG_COLOR_TYPE_PALETTE, pixels, width, palette8, SmallPng);
    png_destroy_write_struct(&png, &info);
    return true;
}

void palette6To8(const uint8_t* palette6, uint8_t* palette8) {
    for (int i = 0; i < 768; ++i)
        palette8[i] = pc::dacTo8(palette6[i]);
}

} // namespace capture

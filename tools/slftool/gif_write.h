// gif_write.h — animated GIF files of palette-indexed frames, for previews of sequences.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct GifWriter {
    FILE* file = nullptr;
    int width = 0, height = 0;
    bool ok = false;
};

// Opens the file and writes the header, the 256-colour palette (8-bit components) and an endless
// loop. Returns false when the file cannot be written.
bool gifBegin(GifWriter& gif, const char* path, int width, int height, const uint8_t* palette8);
// Appends one frame of width x height palette indices, shown for delay hundredths of a second.
void gifFrame(GifWriter& gif, const uint8_t* pixels, int delayCentiseconds);
// Writes the trailer and closes the file. Returns false when anything failed to be written.
bool gifEnd(GifWriter& gif);

// The delay of frame n so that frames follow at one per timer tick (18.2065 a second): 5 or 6
// hundredths, chosen so the total after n frames stays within half a hundredth of n ticks.
int tickDelayCentiseconds(int n);

// The LZW code stream of one frame's indices (8-bit minimum code size), as image data
// sub-blocks without the leading code-size byte and without the terminator.
std::vector<uint8_t> gifCompress(const uint8_t* pixels, int count);

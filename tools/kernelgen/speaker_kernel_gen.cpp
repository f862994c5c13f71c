// speaker_kernel_gen.cpp — writes the speaker's band-limited step table as C++ initialisers,
// every value as an exact hexadecimal float, for the renderer to be compiled with.
//
//   speaker_kernel_gen OUT.inc
#include <cstdio>

#include "platform/pc/speaker_kernel.h"

static float table[pc::KernelPhases + 1][2 * pc::KernelHalf];

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: speaker_kernel_gen OUT.inc\n");
        return 2;
    }
    pc::fillKernel(table);
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by speaker_kernel_gen when the game is built.\n");
    for (const auto& row : table) {
        std::fputc('{', out);
        for (float v : row)
            std::fprintf(out, "%af,", double(v));
        std::fputs("},\n", out);
    }
    bool ok = !std::ferror(out);
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "speaker_kernel_gen: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}

// sfx_main.cpp — sfx: writes the tune or an effect as a 48 kHz 16-bit WAV file, rendered through
// the emulated speaker on the virtual clock (the same file every time). With --play it hands the
// same request to sfx-play, which sits beside it, so a person can listen.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/headless_audio.h"
#include "sfx_run.h"

namespace {

// sfx-play in the same folder as this program (never looked up on the search path).
std::string companionPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "";
    self[n] = 0;
    std::string path(self);
    size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + "sfx-play";
}

} // namespace

int main(int argc, char** argv) {
    SfxRequest request;
    if (!parseSfxArgs(argc, argv, request))
        return 2;
    if (request.play) {
        std::string player = companionPath();
        std::vector<char*> args(argv, argv + argc);
        args[0] = const_cast<char*>(player.c_str());
        args.push_back(nullptr);
        execv(player.c_str(), args.data());
        std::fprintf(stderr, "sfx: cannot run %s (built with the SDL backend?)\n", player.c_str());
        return 1;
    }
    // The sound goes into a file beside the one asked for, which takes its name only when
    // whole: a full disk never leaves half a WAV or destroys an earlier one.
    // A device such as /dev/null is written straight into, never replaced.
    std::string wav = request.wavPath;
    size_t slash = wav.rfind('/');
    struct stat st;
    bool device = stat(wav.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    std::string temporary =
        device ? wav
               : (slash == std::string::npos ? std::string() : wav.substr(0, slash + 1)) + "." +
                     wav.substr(slash == std::string::npos ? 0 : slash + 1) + "." +
                     std::to_string(getpid()) + ".new";
    headless::setWavPath(temporary);
    uint64_t micros = runSfx(request);
    bool written = micros != 0 && headless::audioCaptureOk();
    if (written && !device) {
        FILE* f = std::fopen(temporary.c_str(), "rb");
        written = f && fsync(fileno(f)) == 0;
        if (f)
            std::fclose(f);
    }
    if (!written || (!device && std::rename(temporary.c_str(), wav.c_str()) != 0)) {
        if (!device)
            std::remove(temporary.c_str());
        std::fprintf(stderr, "sfx: cannot write %s\n", wav.c_str());
        return 1;
    }
    std::printf("%s: %.3f s of sound\n", request.wavPath.c_str(), double(micros) / 1e6);
    return 0;
}

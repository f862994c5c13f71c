// window_session_driver.cpp — plays one whole session in the real window backend (SDL's dummy
// video and audio drivers), with the fight bot's keys pushed as SDL key events from a second
// thread after uneven real-time gaps, as a person's would arrive. It leaves the session's
// journal, trace, final picture and fin.slf for the window replay test to hold against a
// headless replay of the journal, and says how many of the pictures the flow left behind on its
// way on (the introduction's last step, the finale's...) the window presented.
//
//   window_session_driver DATA_DIR OUT_DIR OPPONENT win|close
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/program.h"
#include "game/trace.h"
#include "platform/capture/png_write.h"
#include "platform/pc/machine.h"
#include "platform/pc/picture.h"
#include "platform/platform.h"
#include "platform/sdl/window.h"
#include "session/journal_read.h"
#include "session/journal_write.h"
#include "session/session_header.h"
#include "support/e2e_run.h"
#include "support/left_pictures.h"

namespace {

struct Pusher {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<uint8_t> bytes;
    bool quit = false; // push a window close after the bytes queued so far
    bool stop = false;
    uint32_t seed = 12345;
};

Pusher pusher;
FightBot bot;
FILE* traceFile = nullptr;
bool closeMidFight = false;
int fightFrames = 0;

SDL_Scancode scancodeOf(uint8_t code, bool grey) {
    static const char letters[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    if (grey) {
        return code == 0x48   ? SDL_SCANCODE_UP
               : code == 0x50 ? SDL_SCANCODE_DOWN
                              : SDL_SCANCODE_UNKNOWN;
    }
    switch (code) {
    case 0x01:
        return SDL_SCANCODE_ESCAPE;
    case 0x1C:
        return SDL_SCANCODE_RETURN;
    case 0x39:
        return SDL_SCANCODE_SPACE;
    case 0x2A:
        return SDL_SCANCODE_LSHIFT;
    case 0x36:
        return SDL_SCANCODE_RSHIFT;
    case 0x38:
        return SDL_SCANCODE_LALT;
    case 0x0E:
        return SDL_SCANCODE_BACKSPACE;
    default:
        break;
    }
    if (code >= 0x10 && code <= 0x32 && letters[code - 0x10])
        return SDL_Scancode(SDL_SCANCODE_A + (letters[code - 0x10] - 'a'));
    return SDL_SCANCODE_UNKNOWN;
}

// Gaps of 1 to 12 ms, now and then 40: never in step with the game's clock.
uint32_t gapMillis() {
    pusher.seed ^= pusher.seed << 13;
    pusher.seed ^= pusher.seed >> 17;
    pusher.seed ^= pusher.seed << 5;
    return pusher.seed % 16 == 0 ? 40 : 1 + pusher.seed % 12;
}

void pushLoop() {
    bool grey = false;
    for (;;) {
        uint8_t byte = 0;
        bool quit = false;
        {
            std::unique_lock<std::mutex> hold(pusher.lock);
            pusher.wake.wait(hold,
                             [] { return pusher.stop || pusher.quit || !pusher.bytes.empty(); });
            if (pusher.stop)
                return;
            if (!pusher.bytes.empty()) {
                byte = pusher.bytes.front();
                pusher.bytes.pop_front();
            } else {
                quit = true;
                pusher.quit = false;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMillis()));
        SDL_Event e{};
        if (quit) {
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            continue;
        }
        if (byte == 0xE0) {
            grey = true;
            continue;
        }
        SDL_Scancode s = scancodeOf(byte & 0x7F, grey);
        grey = false;
        if (s == SDL_SCANCODE_UNKNOWN)
            continue;
        e.type = byte & 0x80 ? SDL_KEYUP : SDL_KEYDOWN;
        e.key.type = e.type;
        e.key.state = byte & 0x80 ? SDL_RELEASED : SDL_PRESSED;
        e.key.keysym.scancode = s;
        e.key.keysym.sym = SDL_GetKeyFromScancode(s);
        SDL_PushEvent(&e);
        if (e.type == SDL_KEYDOWN && s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
            // A desktop's text input follows every letter's key press, as SDL reports it.
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.text[0] = char('a' + (s - SDL_SCANCODE_A));
            SDL_PushEvent(&text);
        }
    }
}

// The pictures the flow left, each to be presented within a few refreshes of leaving it (or on
// the display already when it was left).
constexpr uint64_t ShownWithinMicros = 50000;
struct Left {
    uint64_t micros;
    bool shown;
    pc::IndexedPicture picture;
};
LeftPictureWatch watch;
std::vector<std::unique_ptr<Left>> left;

void notePresented(uint64_t micros, uint64_t) {
    static pc::IndexedPicture presented;
    bool rendered = false;
    for (auto& l : left) {
        if (l->shown || micros > l->micros + ShownWithinMicros)
            continue;
        if (!rendered)
            pc::renderIndexedPicture(pc::lastPresented(), presented);
        rendered = true;
        l->shown = pc::looksTheSame(presented, l->picture);
    }
}

void writeTrace(const char* line) {
    std::fputs(line, traceFile);
    std::fputc('\n', traceFile);
    std::string text = line;
    if (watch.leaves(text)) {
        auto l = std::make_unique<Left>();
        l->micros = pc::machineMicros();
        pc::renderIndexedPicture(pc::video(), l->picture);
        static pc::IndexedPicture onDisplay;
        pc::renderIndexedPicture(pc::lastPresented(), onDisplay);
        l->shown = pc::looksTheSame(onDisplay, l->picture);
        left.push_back(std::move(l));
    }
    bot.onTrace(text);
}

void onFrame(const FightFrameRecord& frame) {
    bot.onFrame(frame);
    if (closeMidFight && ++fightFrames == 80) {
        std::lock_guard<std::mutex> hold(pusher.lock);
        pusher.quit = true;
        pusher.wake.notify_one();
    }
}

} // namespace

void fightBotSend(uint64_t, uint8_t byte) {
    std::lock_guard<std::mutex> hold(pusher.lock);
    pusher.bytes.push_back(byte);
    pusher.wake.notify_one();
}

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: window_session_driver DATA_DIR OUT_DIR OPPONENT win|close\n");
        return 2;
    }
    std::string out = argv[2];
    bot.opponent = int(std::strtol(argv[3], nullptr, 10));
    bot.name = "ann";
    closeMidFight = std::string(argv[4]) == "close";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CACHE_HOME", out.c_str(), 1); // what the window keeps between starts
    if (chdir(argv[1]) != 0)
        return 2;
    traceFile = std::fopen((out + "/trace.jsonl").c_str(), "w");
    if (!traceFile)
        return 2;
    traceHooks.writeLine = writeTrace;
    traceHooks.clockMicros = pc::machineMicros;
    traceHooks.fightFrame = onFrame;
    window::options().onPresent = notePresented;
    if (!platform::init())
        return 3;
    std::string path = journal::start(out, session::journalHeader(session::programVersion()));
    if (path.empty() || std::rename(path.c_str(), (out + "/session.keys").c_str()) != 0)
        return 4;
    std::thread thread(pushLoop);
    int status = runGame();
    journal::finish(pc::machineMicros(), "the driver's session ended");
    {
        std::lock_guard<std::mutex> hold(pusher.lock);
        pusher.stop = true;
        pusher.wake.notify_one();
    }
    thread.join();
    // Written as the headless runner writes its snaps, so that the two files compare byte for byte.
    static pc::IndexedPicture picture;
    pc::renderIndexedPicture(pc::lastPresented(), picture);
    capture::writeIndexedPng((out + "/final.png").c_str(), platform::ScreenWidth,
                             platform::ScreenHeight, picture.indices, picture.palette8,
                             capture::FastPng);
    platform::shutdown();
    std::fclose(traceFile);
    int shown = 0;
    for (const auto& l : left)
        shown += l->shown ? 1 : 0;
    std::printf("status %d wins %d defeats %d frames %d left %d shown %d\n", status, bot.wins,
                bot.defeats, fightFrames, int(left.size()), shown);
    return status;
}

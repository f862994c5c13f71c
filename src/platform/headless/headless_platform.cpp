// headless_platform.cpp — the backend without a display: a virtual clock that moves only when the
// game waits, scripted key bytes, and PNG captures of the presented pictures.
//
// A run is deterministic: the same script always gives the same frames, sound and trace.
#include <cstdio>
#include <cstring>

#include "platform/capture/png_write.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_frames.h"
#include "platform/headless/headless_outputs.h"
#include "platform/headless/headless_script.h"
#include "platform/headless/headless_signals.h"
#include "platform/pc/machine.h"
#include "platform/pc/picture.h"

namespace {

struct ScriptByte {
    uint64_t micros;
    uint8_t byte;
};

struct Backend {
    headless::Options options;
    std::vector<ScriptByte> script;
    size_t scriptNext = 0;
    bool closeScripted = false; // the script ends with the window closed at its time
    pc::VideoState shown = {};  // what the last refresh showed, kept while a snap waits for it
    pc::IndexedPicture picture = {};
    pc::IndexedPicture lastFrame = {};
    bool haveLastFrame = false;
    size_t snapNext = 0;
    int frames = 0;
    bool open = false;
};

Backend* state = new Backend; // lives for the process; never destroyed during exit

// Script bytes are host input like a window's keys, whose moments the runner knows ahead: each
// enters the machine at its time (a byte already due when it is added enters at the next
// service).
void deliverScriptUpTo(uint64_t t) {
    while (state->scriptNext < state->script.size() &&
           state->script[state->scriptNext].micros <= t) {
        pc::hostKeyByteAt(state->script[state->scriptNext].micros,
                          state->script[state->scriptNext].byte);
        ++state->scriptNext;
    }
}

void writeSnapsBefore(uint64_t t) {
    auto& snaps = state->options.snaps;
    if (state->snapNext < snaps.size() && snaps[state->snapNext].micros < t)
        pc::renderIndexedPicture(state->shown, state->picture);
    while (state->snapNext < snaps.size() && snaps[state->snapNext].micros < t) {
        if (!capture::writeIndexedPng(snaps[state->snapNext].path.c_str(), platform::ScreenWidth,
                                      platform::ScreenHeight, state->picture.indices,
                                      state->picture.palette8, capture::FastPng))
            headless::outputFailed(snaps[state->snapNext].path);
        ++state->snapNext;
    }
}

} // namespace

namespace headless {

Options& options() {
    return state->options;
}

void addScriptByte(uint64_t micros, uint8_t byte) {
    state->script.push_back({micros, byte});
    pc::backendQuietUntil(0); // a byte added during a run may be due before the quiet ends
}

bool scriptUsedUp() {
    return state->scriptNext >= state->script.size();
}

bool loadKeyScript(const std::string& text, std::string& error) {
    std::vector<ScriptByteAt> bytes;
    if (!parseKeyScript(text, bytes, error))
        return false;
    for (const ScriptByteAt& b : bytes) {
        if (b.close) {
            // A journal of a window closed by the player: the run ends exactly there, and not
            // earlier at a key wait once the bytes are used up.
            if (b.micros < state->options.untilMicros)
                state->options.untilMicros = b.micros;
            state->closeScripted = true;
            continue;
        }
        addScriptByte(b.micros, b.byte);
    }
    return true;
}

uint64_t virtualMicros() {
    return pc::machineMicros();
}

int framesWritten() {
    return state->frames;
}

void resetBackend() {
    delete state;
    state = new Backend;
    pc::backendQuietUntil(0);
}

} // namespace headless

namespace backend {

bool open() {
    if (state->open)
        return true;
    state->open = true;
    // Snaps are written in time order.
    auto& snaps = state->options.snaps;
    for (size_t i = 1; i < snaps.size(); ++i) {
        for (size_t j = i; j > 0 && snaps[j].micros < snaps[j - 1].micros; --j)
            std::swap(snaps[j], snaps[j - 1]);
    }
    headless::audioOpen();
    return true;
}

void close() {
    if (!state->open)
        return;
    state->open = false;
    writeSnapsBefore(UINT64_MAX);
    headless::finishFrameWriters();
    headless::audioClose();
}

void poll(uint64_t now) {
    deliverScriptUpTo(now);
    if (headless::stopSignal() != 0) {
        pc::hostQuitNow(pc::QuitWay::Signal);
    } else if (now >= state->options.untilMicros) {
        pc::hostQuitNow(pc::QuitWay::WindowClosed);
    }
    // Nothing arrives before the script's next byte or the window closing: the machine need not
    // ask again until then (it still polls at every refresh and tick, so a signal is seen soon).
    uint64_t quiet = state->options.untilMicros;
    if (state->scriptNext < state->script.size() && state->script[state->scriptNext].micros < quiet)
        quiet = state->script[state->scriptNext].micros;
    pc::backendQuietUntil(quiet);
}

bool grantsMemory(uint32_t) {
    return !state->options.refuseMemory;
}

uint64_t waitUntil(uint64_t now, uint64_t t, bool waitingForKey) {
    if (waitingForKey && headless::scriptUsedUp() && !state->closeScripted) {
        // Nothing more will be typed: the player closes the window.
        pc::hostQuitNow(pc::QuitWay::WindowClosed);
        return now;
    }
    if (state->scriptNext < state->script.size() && state->script[state->scriptNext].micros < t)
        t = state->script[state->scriptNext].micros;
    if (t > state->options.untilMicros)
        t = state->options.untilMicros;
    if (t < now)
        t = now;
    poll(t);
    return t;
}

void present(const pc::VideoState& video, uint64_t micros) {
    writeSnapsBefore(micros);
    // Pictures are only made when somebody will look at them: most runs of the tests want none,
    // and turning the screen into a picture at every refresh would be most of a run's time.
    if (state->snapNext < state->options.snaps.size())
        std::memcpy(&state->shown, &video, sizeof video);
    if (state->options.framesDir.empty())
        return;
    pc::renderIndexedPicture(video, state->picture);
    if (state->haveLastFrame && pc::looksTheSame(state->lastFrame, state->picture))
        return;
    state->lastFrame = state->picture;
    state->haveLastFrame = true;
    char path[4096];
    std::snprintf(path, sizeof path, "%s/%06d-%llu.png", state->options.framesDir.c_str(),
                  state->frames, static_cast<unsigned long long>(micros / 1000));
    headless::queueFrame(path, state->picture);
    ++state->frames;
}

} // namespace backend

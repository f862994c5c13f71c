// web_platform.cpp — the browser backend: the machine's virtual clock paced to the page's clock,
// the page handed back to the browser whenever the game is ahead, and the picture sent to the
// canvas only when it changed.
//
// The game runs as one long call under ASYNCIFY: every wait that the wall clock has not reached
// yet sleeps in the browser (web_wait), so the effects' busy steps cost the page nothing, and a
// key wakes the sleep at once. Key bytes enter the machine at the wait they end, stamped with the
// virtual time it reaches, so a page session is as exact as a headless run of its journal.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/pc/machine.h"
#include "platform/pc/pacer.h"
#include "platform/pc/picture.h"
#include "platform/port/port.h"
#include "platform/web/web_backend.h"

namespace {

// A game that falls behind the wall clock never waits; it still gives the page a turn this
// often, so the picture shows and keys come in.
constexpr uint64_t YieldEveryMicros = 40000;

struct Page {
    bool open = false;
    uint64_t lastYield = 0;
    uint64_t yields = 0; // turns handed to the browser
    uint8_t rgb[platform::ScreenBytes * 3];
    uint8_t rgba[platform::ScreenBytes * 4];
};

Page page;

uint64_t wallMicros() {
    return uint64_t(emscripten_get_now() * 1000.0);
}

// The pacer's wait: a sleep in the browser, ended early by a key (web_keys.cpp wakes it).
void waitForInput(uint64_t timeoutMicros) {
    web_wait(int(timeoutMicros / 1000));
    page.lastYield = wallMicros();
    ++page.yields;
    web::padsPoll(); // the Gamepad API has no events for buttons: read at every turn
    port::poll();
}

// A hidden page pauses (port::hidden): the port's pause, clock and sound, with the dimmed picture.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    port::hidden(e->hidden);
    web_wake();
    return EM_FALSE;
}

} // namespace

namespace backend {

bool open() {
    if (page.open)
        return true;
    page.open = true;
    page.lastYield = wallMicros();
    pc::backendWaitsFreeUntil(0);
    pc::pacerStart({wallMicros, waitForInput}, pc::machineMicros());
    web::journalOpen();
    web::keysOpen();
    web::audioOpen();
    web::portOpen();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    EmscriptenVisibilityChangeEvent shown;
    if (emscripten_get_visibility_status(&shown) == EMSCRIPTEN_RESULT_SUCCESS && shown.hidden)
        port::hidden(true); // opened in a tab behind others: paused until shown
    present(pc::video(), 0);
    return true;
}

void close() {
    if (!page.open)
        return;
    page.open = false;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    web::portClose();
    web::audioClose();
    web::keysClose();
    pc::backendWaitsFreeUntil(0);
}

void poll(uint64_t) {
    if (wallMicros() - page.lastYield >= YieldEveryMicros)
        waitForInput(0);
}

bool grantsMemory(uint32_t) {
    return true; // the host's memory: what it cannot give, reserveMemory finds out
}

uint64_t waitUntil(uint64_t now, uint64_t t, bool) {
    uint64_t reached = pc::pacedWait(now, t);
    // Up to the moment the clock may run ahead of the page's clock (about a millisecond), the
    // effects' 20 µs steps need no pacing: the machine lets its clock run by itself there instead
    // of reading the page's clock at every step. No key can come in meanwhile: the page's events
    // arrive only while the game sleeps.
    pc::backendWaitsFreeUntil(pc::pacerFreeUntil(reached));
    return reached;
}

void present(const pc::VideoState& video, uint64_t micros) {
    pc::renderPicture(video, page.rgb);
    bool blank = true;
    for (int i = 0; i < platform::ScreenBytes; ++i) {
        std::memcpy(page.rgba + 4 * i, page.rgb + 3 * i, 3);
        page.rgba[4 * i + 3] = 255;
        blank = blank && (page.rgb[3 * i] | page.rgb[3 * i + 1] | page.rgb[3 * i + 2]) == 0;
    }
    web_present(page.rgba, double(micros) / 1000.0, blank);
    web::composeOverlay(); // the training display follows the frames
}

} // namespace backend

// For the page's own figures and the browser test.
extern "C" {

EMSCRIPTEN_KEEPALIVE double web_virtualMillis() {
    return double(pc::pacerVirtualNow()) / 1000.0;
}

EMSCRIPTEN_KEEPALIVE double web_machineMillis() {
    return double(pc::machineMicros()) / 1000.0;
}

EMSCRIPTEN_KEEPALIVE double web_yields() {
    return double(page.yields);
}

} // extern "C"

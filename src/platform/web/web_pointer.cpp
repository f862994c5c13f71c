// web_pointer.cpp — the page's mouse and touch presses on the game's canvas as the port's
// neutral pointer events (the options screen, the pause), at their place in the overlay: the
// canvas is the picture's box, so a place in it is the same fraction of the overlay. A press the
// port does not take is left to the page. The gear button opens the options (web_portOpenOptions).
#include <emscripten.h>

#include "platform/port/canvas.h"
#include "platform/port/options_screen.h"
#include "platform/port/port.h"
#include "platform/web/web_backend.h"

namespace {

// clang-format off
// Pointer events cover the mouse, a pen and touch alike, each press once.
EM_JS(void, web_listenToPointer, (), {
    var display = document.getElementById('display');
    if (!display)
        return;
    function send(e, down) {
        var box = display.getBoundingClientRect();
        if (box.width <= 0 || box.height <= 0 || !Module._web_portPointer)
            return;
        var x = Math.floor((e.clientX - box.left) * 640 / box.width);
        var y = Math.floor((e.clientY - box.top) * 400 / box.height);
        if (Module._web_portPointer(x, y, down ? 1 : 0))
            e.preventDefault();
    }
    // "Play again" starts a new game on the same canvas: the last game's listeners go.
    if (display.shiftfightPointer) {
        display.removeEventListener('pointerdown', display.shiftfightPointer.down);
        display.removeEventListener('pointerup', display.shiftfightPointer.up);
    }
    display.shiftfightPointer = {
        down: function(e) { send(e, true); },
        up: function(e) { send(e, false); }
    };
    display.addEventListener('pointerdown', display.shiftfightPointer.down);
    display.addEventListener('pointerup', display.shiftfightPointer.up);
});
// clang-format on

} // namespace

namespace web {

void pointerOpen() {
    web_listenToPointer();
}

} // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE int web_portPointer(int x, int y, int down) {
    static_assert(port::OverlayWidth == 640 && port::OverlayHeight == 400, "the page's sums");
    bool took = port::pointer({x, y, down != 0});
    web_wake();
    return took ? 1 : 0;
}

// Whether the options screen is open, for the browser test.
extern "C" EMSCRIPTEN_KEEPALIVE int web_portOptionsOpen() {
    return port::optionsOpen() ? 1 : 0;
}

// The page's gear button.
extern "C" EMSCRIPTEN_KEEPALIVE void web_portOpenOptions() {
    port::showOptions();
    web_wake();
}

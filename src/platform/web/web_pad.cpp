// web_pad.cpp — the browser's Gamepad API as the port's pads: pads are read at every turn the
// page takes (the API has no events for buttons), compared with what they were, and the changes
// handed on in the port's vocabulary through the one pad table's standard mapping
// (port/pad_table.h). A pad plugged in or out at any time comes and goes with its index. A
// browser shows no pad to the page before it has announced one (gamepadconnected), and asking
// before that keeps its pad thread busy for nothing: the pads are read only after an
// announcement.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/port/pad.h"
#include "platform/port/pad_table.h"
#include "platform/port/port.h"
#include "platform/web/web_backend.h"

namespace {

constexpr int MaxPads = 4;
constexpr int Buttons = 17; // the standard mapping's, the guide last

struct PadSeen {
    bool connected;
    bool buttons[Buttons];
    int axes[4]; // left x, left y, left trigger, right trigger, in the port's -32768..32767
};

PadSeen seen[MaxPads];

int scaled(double v) {
    double s = v * 32767.0;
    return s > 32767 ? 32767 : s < -32768 ? -32768 : int(s);
}

// clang-format off
// Whether the browser has announced a pad in this page, kept on the window so that a game begun
// by "play again" knows of a pad the last one was told of.
EM_JS(int, web_padAnnounced, (), {
    if (!window.shiftfightPads) {
        window.shiftfightPads = {announced: false};
        window.addEventListener('gamepadconnected', function() {
            window.shiftfightPads.announced = true;
        });
    }
    return window.shiftfightPads.announced ? 1 : 0;
});
// clang-format on

} // namespace

namespace web {

void padsPoll() {
    if (!web_padAnnounced())
        return;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    int count = emscripten_get_num_gamepads();
    for (int i = 0; i < MaxPads; ++i) {
        EmscriptenGamepadEvent g{};
        bool connected = i < count &&
                         emscripten_get_gamepad_status(i, &g) == EMSCRIPTEN_RESULT_SUCCESS &&
                         g.connected;
        PadSeen& was = seen[i];
        if (!connected) {
            if (was.connected)
                port::padUnplugged(i);
            was = PadSeen{};
            continue;
        }
        if (!was.connected) {
            was = PadSeen{};
            was.connected = true;
            port::padPlugged(i, g.id);
        }
        for (int b = 0; b < Buttons && b < g.numButtons; ++b) {
            if (b == port::StandardLeftTrigger || b == port::StandardRightTrigger)
                continue; // an axis from 0 to 1
            int input = port::padInputOfStandardButton(b);
            bool down = g.digitalButton[b] != 0;
            if (input < 0 || down == was.buttons[b])
                continue;
            was.buttons[b] = down;
            port::padButton(i, port::PadInput(input), down);
        }
        int axes[4] = {g.numAxes > port::StandardLeftX ? scaled(g.axis[port::StandardLeftX]) : 0,
                       g.numAxes > port::StandardLeftY ? scaled(g.axis[port::StandardLeftY]) : 0,
                       g.numButtons > port::StandardLeftTrigger
                           ? scaled(g.analogButton[port::StandardLeftTrigger])
                           : 0,
                       g.numButtons > port::StandardRightTrigger
                           ? scaled(g.analogButton[port::StandardRightTrigger])
                           : 0};
        const port::PadAxis which[4] = {port::PadAxis::LeftX, port::PadAxis::LeftY,
                                        port::PadAxis::LeftTrigger, port::PadAxis::RightTrigger};
        for (int a = 0; a < 4; ++a) {
            if (axes[a] == was.axes[a])
                continue;
            was.axes[a] = axes[a];
            port::padAxis(i, which[a], axes[a]);
        }
    }
}

void padsForget() {
    for (PadSeen& p : seen)
        p = PadSeen{};
}

} // namespace web

// web_port.cpp — the page's side of the port (port/port.h): the services the port asks of the
// page (fullscreen, the picture mode and the VGA look, the overlay over the canvas, a screenshot as
// a download, notices in the status line) and the settings kept in the browser's localStorage, in
// the same text as the desktops' shiftfight.ini. The page's own script (web/index.html) lays them
// out. The page's touch controls (web/touch.js) come in here as the keys they stand for, and the
// page is told when a fight begins or ends, to show the controls that fit.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/port/overlay.h"
#include "platform/port/pause.h"
#include "platform/port/png_stored.h"
#include "platform/port/port.h"
#include "platform/port/port_actions.h"
#include "platform/port/settings_text.h"
#include "platform/port/vga_look.h"
#include "platform/web/web_backend.h"

namespace {

// clang-format off
// The page's methods, each only where the page has it (a page without one offers nothing).
EM_JS(void, web_setFullscreen, (int on), {
    var page = Module.webPage;
    if (page && page.setFullscreen)
        page.setFullscreen(on);
});
EM_JS(int, web_isFullscreen, (), { return document.fullscreenElement ? 1 : 0; });
EM_JS(void, web_setPictureMode, (int mode), {
    var page = Module.webPage;
    if (page && page.setMode)
        page.setMode(mode);
});
EM_JS(void, web_setVgaLook, (int on), {
    var page = Module.webPage;
    if (page && page.setLook)
        page.setLook(on);
});
EM_JS(void, web_overlay, (const uint8_t* rgba, int width, int height, uint32_t serial), {
    var page = Module.webPage;
    if (!page || !page.overlay)
        return;
    page.overlay(rgba ? HEAPU8.subarray(rgba, rgba + width * height * 4) : null, width, height,
                 serial);
});
EM_JS(void, web_notice, (const char* text), {
    var page = Module.webPage;
    if (page && page.portNotice)
        page.portNotice(UTF8ToString(text));
    else
        console.log(UTF8ToString(text));
});
EM_JS(int, web_download, (const uint8_t* bytes, int length, const char* name), {
    var page = Module.webPage;
    if (!page || !page.download)
        return 0;
    page.download(HEAPU8.slice(bytes, bytes + length), UTF8ToString(name));
    return 1;
});
EM_JS(int, web_settingsRead, (char* out, int size), {
    var text = null;
    try {
        text = window.localStorage.getItem('shiftfight.ini');
    } catch (e) {
        return -1;
    }
    if (text === null)
        return -1;
    if (lengthBytesUTF8(text) + 1 > size)
        return -2;
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text);
});
EM_JS(void, web_settingsWrite, (const char* text), {
    try {
        window.localStorage.setItem('shiftfight.ini', UTF8ToString(text));
    } catch (e) {
        console.warn('shiftfight: the settings cannot be kept in this browser');
    }
});
EM_JS(void, web_fightChanged, (int inFight), {
    var page = Module.webPage;
    if (page && page.fightChanged)
        page.fightChanged(!!inFight);
});
// clang-format on

int fightTold = -1;  // what the page was last told: in a fight (1), not (0), nothing yet (-1)
char touchNames[64]; // a touch control's key: its code and its text, each ended by a zero

// The page shows the fight's buttons while the game's own keyboard handler reads the keys.
void tellFight() {
    int now = port::gameReadsKeys() ? 1 : 0;
    if (now == fightTold)
        return;
    fightTold = now;
    web_fightChanged(now);
}

void redraw() {
    web::composeOverlay();
}

void setFullscreen(bool on) {
    web_setFullscreen(on ? 1 : 0);
}

void setPictureMode(port::PictureMode mode) {
    web_setPictureMode(int(mode));
}

void setVgaLook(bool on) {
    web_setVgaLook(on ? 1 : 0);
}

bool isFullscreen() {
    return web_isFullscreen() != 0;
}

bool keepScreenshot(const std::vector<uint8_t>& small, const std::vector<uint8_t>&, char* what,
                    size_t size) {
    // One download, the exact picture: a page that starts two at once is asked whether it may.
    static int shots = 0;
    char name[48];
    std::snprintf(name, sizeof name, "shiftfight-%d.png", ++shots);
    if (!web_download(small.data(), int(small.size()), name)) {
        std::snprintf(what, size, "no screenshot: the page offers no download");
        return false;
    }
    std::snprintf(what, size, "screenshot %s", name);
    return true;
}

uint64_t wallMillis() {
    return uint64_t(emscripten_get_now());
}

port::Settings loadSettings() {
    static char text[port::MaxSettingsBytes];
    port::Settings s = port::defaultSettings();
    int n = web_settingsRead(text, int(sizeof text));
    char problem[160];
    if (n >= 0 && !port::parseSettings(text, size_t(n), s, problem, sizeof problem))
        std::fprintf(stderr, "shiftfight: the kept settings: %s; the defaults are used\n", problem);
    return s;
}

port::Settings saveSettings(const port::Settings& s) {
    static char text[port::MaxSettingsBytes];
    if (port::formatSettings(s, text, sizeof text) > 0)
        web_settingsWrite(text);
    return s;
}

} // namespace

namespace web {

void portOpen() {
    port::Backend b{};
    b.setFullscreen = setFullscreen;
    b.fullscreen = isFullscreen;
    b.setPictureMode = setPictureMode;
    b.setVgaLook = setVgaLook;
    b.redraw = redraw;
    b.audioPause = web_audioPause;
    b.notice = web_notice;
    b.keepScreenshot = keepScreenshot;
    b.encodePng = port::encodeStoredPng;
    b.wallMillis = wallMillis;
    b.escLeavesFullscreen = true; // a browser's rule: Esc leaves fullscreen, whatever the page
    port::open(b, {loadSettings, saveSettings});
    pointerOpen();
    fightTold = -1;
    tellFight();
}

void portClose() {
    port::close();
    padsForget();
}

void composeOverlay() {
    uint32_t serial = 0;
    const uint8_t* rgba = port::overlayPixels(serial);
    web_overlay(rgba, port::OverlayWidth, port::OverlayHeight, serial);
    tellFight(); // a fight's start and end change the picture: checked at every present
}

} // namespace web

// The page's own controls (its buttons) ask the port as a key would.
extern "C" EMSCRIPTEN_KEEPALIVE void web_portCycleMode() {
    port::doPortAction(port::Action::PictureMode); // whatever key the player bound it to
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_portToggleFullscreen() {
    port::doPortAction(port::Action::Fullscreen);
}

// A touch control held or let go (web/touch.js): the key it stands for, by its place
// (KeyboardEvent.code) and the character it types, exactly as the keyboard hands them over, so a
// touch session's journal is a keyboard session's and replays the same. The page writes the code
// and the text, each ended by a zero, into the buffer web_touchBuffer gives.
extern "C" EMSCRIPTEN_KEEPALIVE char* web_touchBuffer() {
    return touchNames;
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_touchKey(int down) {
    touchNames[sizeof touchNames - 1] = 0;
    const char* code = touchNames;
    size_t codeLength = std::strlen(code);
    const char* text = codeLength + 1 < sizeof touchNames ? code + codeLength + 1 : "";
    if (!code[0])
        return;
    if (down)
        web_audioStart();
    port::key({0, code, down != 0, false, 0});
    if (down && text[0])
        port::text(text);
    web_wake();
}

// Whether a fight runs, for the page's controls.
extern "C" EMSCRIPTEN_KEEPALIVE int web_inFight() {
    return port::gameReadsKeys() ? 1 : 0;
}

// The browser left fullscreen (on its own Esc, or the page's button): the port is told.
extern "C" EMSCRIPTEN_KEEPALIVE void web_portFullscreenChanged(int on) {
    if (!on)
        port::fullscreenLeft();
}

// The VGA monitor look's shade for a box of w x h (web/vga_look.js multiplies the picture by it):
// R, G, B, A bytes, kept until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* web_vgaShade(int w, int h) {
    static port::VgaPlan plan;
    static std::vector<uint8_t> texels;
    port::planVgaLook(plan, w, h);
    texels.assign(size_t(plan.width) * size_t(plan.height) * 4, 0);
    port::vgaShade(plan, texels.data(), plan.width * 4, true);
    return texels.data();
}

// Whether the game is paused, for the page's figures and the browser test.
extern "C" EMSCRIPTEN_KEEPALIVE int web_paused() {
    return port::paused() ? 1 : 0;
}

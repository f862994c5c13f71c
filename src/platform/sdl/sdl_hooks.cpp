// sdl_hooks.cpp — the window's own features behind the event loop's few calls.
#include "platform/sdl/sdl_hooks.h"

#include <cstdio>

#include "platform/pc/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/sdl_pause.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_settings.h"
#include "platform/sdl/window.h"

namespace {

// Added to the tick count when a notice goes up: one shown at 10000 ms leaves the title at the
// first featuresPoll at or after 14000.
constexpr uint64_t NoticeMillis = 4000;
constexpr uint32_t MessageMillis = 6000; // long enough to read a sentence twice

struct Hooks {
    SDL_Window* window;
    uint64_t noticeUntil; // SDL_GetTicks64 when the title goes back; 0 when none shows
};

Hooks hooks;

bool isScreenshotKey(SDL_Scancode s) {
    return s == SDL_SCANCODE_F12 || s == SDL_SCANCODE_PRINTSCREEN;
}

// takeScreenshot fills name either way: with what was saved on success, with the reason on
// failure. Each buffer is larger than the one it wraps, so nothing is cut: 4199 characters of name
// plus the 15 of "no screenshot: " fit in what, and 13 more fit in notice.
void screenshot() {
    char name[4200];
    char what[4300], notice[4400];
    if (sdl::takeScreenshot(pc::video(), name, sizeof name)) {
        std::snprintf(what, sizeof what, "saved %s", name);
    } else {
        std::snprintf(what, sizeof what, "no screenshot: %s", name);
    }
    std::fprintf(stderr, "shiftfight: %s\n", what);
    std::snprintf(notice, sizeof notice, "shiftfight - %s", what);
    sdl::showNotice(notice);
}

} // namespace

namespace sdl {

int featuresOpen(SDL_Window* window) {
    hooks = Hooks{window, 0};
    loadSettings();
    if (settings().fullscreen)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    padOpen();
    return int(settings().picture);
}

// The pause ends first, while hooks.window is still set, because resumeGame delivers the held key
// bytes and asks for a redraw. Once hooks is cleared, showNotice and redrawWindow do nothing.
void featuresClose() {
    resumeGame();
    clearMessage();
    padClose();
    hooks = Hooks{};
}

// The pause is asked before the keys below, so a Pause key pressed during a pause ends it; further
// down it would only reach pauseGame, which ignores a second call. Repeats and releases of the
// feature keys are taken too, though only the first press acts, so the game never sees half of a
// key.
bool featureEvent(const SDL_Event& e) {
    if (pausedEvent(e) || padEvent(e))
        return true;
    bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
    bool press = e.type == SDL_KEYDOWN && !e.key.repeat;
    SDL_Scancode s = key ? e.key.keysym.scancode : SDL_SCANCODE_UNKNOWN;
    if (key && isScreenshotKey(s)) {
        if (press)
            screenshot();
        return true;
    }
    if (key && s == SDL_SCANCODE_PAUSE) {
        if (press)
            pauseGame();
        return true;
    }
    if (key && s == SDL_SCANCODE_F9) {
        if (press) {
            toggleTraining();
            redrawWindow();
        }
        return true;
    }
    if (e.type == SDL_TEXTINPUT) {
        textEvent(e.text);
        return true;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
        settings().pauseOnFocusLoss)
        pauseGame(); // and the window goes on to report the lost keys
    return false;
}

// Only queues the event: the drawing is done when the event loop takes it, not inside this call.
void redrawWindow() {
    if (!hooks.window)
        return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(hooks.window);
    SDL_PushEvent(&e);
}

void featuresPoll() {
    padRepeat();
    if (padConnectedName()[0]) {
        char notice[128];
        std::snprintf(notice, sizeof notice, "shiftfight - pad: %s", padConnectedName());
        padForgetConnected();
        showNotice(notice);
    }
    if (messageEnded())
        redrawWindow();
    if (hooks.noticeUntil && SDL_GetTicks64() >= hooks.noticeUntil) {
        hooks.noticeUntil = 0;
        if (hooks.window)
            SDL_SetWindowTitle(hooks.window, "shiftfight");
    }
}

void noteWindowSettings(int pictureMode, bool fullscreen) {
    settings().picture = PictureMode(pictureMode);
    settings().fullscreen = fullscreen;
    saveSettings();
}

// A second notice replaces the first and starts the time afresh.
void showNotice(const char* text) {
    if (!hooks.window)
        return;
    SDL_SetWindowTitle(hooks.window, text);
    hooks.noticeUntil = SDL_GetTicks64() + NoticeMillis;
}

} // namespace sdl

namespace window {

void tellScoreSaved(bool ok, const char* reason) {
    if (ok)
        return;
    std::fprintf(stderr, "shiftfight: the high score was not saved: %s\n", reason);
    char text[160];
    // The overlay's text is cut to 159 characters; stderr has the whole reason.
    std::snprintf(text, sizeof text, "not saved: %s", reason);
    sdl::showMessage(text, MessageMillis);
    sdl::redrawWindow();
}

} // namespace window

// sdl_port.cpp — the window's side of the port: SDL's events as the port's neutral events, and
// the services the port asks of the window (a mouse's presses go to the port at their place
// over the picture). Notices show in the window's title for a few seconds.
#include "platform/sdl/sdl_port.h"

#include <cstdio>

#include "platform/capture/png_write.h"
#include "platform/host/launch.h"
#include "platform/port/port.h"
#include "platform/port/screenshot_files.h"
#include "platform/port/settings_file.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_pad.h"
#include "platform/sdl/window.h"

namespace {

constexpr uint64_t NoticeMillis = 4000;

struct Hooks {
    SDL_Window* window;
    bool opened;          // the port has read the settings: a change now is drawn at once
    uint64_t noticeUntil; // SDL_GetTicks64 when the title goes back; 0 when none shows
};

Hooks hooks;

void setFullscreen(bool on) {
    if (hooks.window)
        SDL_SetWindowFullscreen(hooks.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (hooks.opened)
        sdl::displayRedraw();
}

bool fullscreen() {
    return hooks.window && (SDL_GetWindowFlags(hooks.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void setPictureMode(port::PictureMode mode) {
    sdl::displaySetMode(mode);
    if (hooks.opened)
        sdl::displayRedraw();
}

void setVgaLook(bool on) {
    sdl::displaySetLook(on);
    if (hooks.opened)
        sdl::displayRedraw();
}

void notice(const char* text) {
    if (!hooks.window)
        return;
    char title[4500];
    std::snprintf(title, sizeof title, "shiftfight - %s", text);
    SDL_SetWindowTitle(hooks.window, title);
    hooks.noticeUntil = SDL_GetTicks64() + NoticeMillis;
}

bool keepScreenshot(const std::vector<uint8_t>& small, const std::vector<uint8_t>& big, char* what,
                    size_t size) {
    return port::saveScreenshotFiles(small, big, host::dataFolder(), what, size);
}

uint64_t wallMillis() {
    return SDL_GetTicks64();
}

uint8_t modifiers(uint16_t mod) {
    return uint8_t(((mod & KMOD_SHIFT) ? port::ModShift : 0) |
                   ((mod & KMOD_CTRL) ? port::ModCtrl : 0) | ((mod & KMOD_ALT) ? port::ModAlt : 0) |
                   ((mod & KMOD_GUI) ? port::ModGui : 0));
}

} // namespace

namespace sdl {

void portOpen(SDL_Window* window) {
    hooks = Hooks{window, false, 0};
    port::Backend b{};
    b.setFullscreen = setFullscreen;
    b.fullscreen = fullscreen;
    b.setPictureMode = setPictureMode;
    b.setVgaLook = setVgaLook;
    b.redraw = redrawWindow;
    b.audioPause = audioPause;
    b.notice = notice;
    b.keepScreenshot = keepScreenshot;
    b.encodePng = capture::encodeIndexedPng;
    b.wallMillis = wallMillis;
    port::open(b, port::settingsFile());
    port::setReplaying(window::options().replaying);
    hooks.opened = true;
    padOpen();
}

void portClose() {
    port::close();
    padClose();
    hooks = Hooks{};
}

bool portEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // SDL's scancodes are the keys' USB HID usages, which the board's table is kept by.
        port::KeyEvent key{uint16_t(e.key.keysym.scancode), nullptr, e.type == SDL_KEYDOWN,
                           e.key.repeat != 0, modifiers(e.key.keysym.mod)};
        port::key(key);
        return true;
    }
    case SDL_TEXTINPUT:
        port::text(e.text.text);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // The options and the pause read a press of the left button (or a touch, which SDL
        // sends as one) at its place over the picture.
        int x = 0, y = 0;
        if (e.button.button != SDL_BUTTON_LEFT ||
            !displayOverlayPoint(e.button.x, e.button.y, x, y))
            return false;
        return port::pointer({x, y, e.type == SDL_MOUSEBUTTONDOWN});
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            port::focusLost();
        return false; // the window goes on to draw itself when exposed
    default:
        return padEvent(e);
    }
}

void redrawWindow() {
    if (!hooks.window)
        return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(hooks.window);
    SDL_PushEvent(&e);
}

void portPoll() {
    port::poll();
    if (hooks.noticeUntil && SDL_GetTicks64() >= hooks.noticeUntil) {
        hooks.noticeUntil = 0;
        if (hooks.window)
            SDL_SetWindowTitle(hooks.window, "shiftfight");
    }
}

} // namespace sdl

// sdl_render_choice.h — which way the window draws its picture: an accelerated renderer, or none
// (the CPU into the window's surface, see sdl_display.cpp), decided without loading a GL driver
// into the game where an answer kept from an earlier start, or a child process, can tell.
#pragma once

#include <SDL.h>

namespace sdl {

// Before SDL starts and the window opens: reads the answer kept from an earlier start, or, with
// none, starts asking a child process while the window opens.
void rendererLookAhead();
// An accelerated renderer for the window, or nullptr when the picture is to be drawn into the
// window's surface: the software renderer asked for (SDL_RENDER_DRIVER=software), no
// accelerated one to be had, or an OpenGL one that draws on the CPU. A driver asked for by name
// is made as asked, without looking.
SDL_Renderer* chooseRenderer(SDL_Window* window);
// When the window closes: keeps what this start found out for the next one.
void rendererKeepAnswer();

} // namespace sdl

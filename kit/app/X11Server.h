#pragma once
// What the X server behind an SDL window offers. Kept apart because Xlib's `Window` clashes
// with ours.
struct SDL_Window;

namespace X11Server {
// Whether GL for the window would run on a GPU: the server offers direct rendering (DRI2,
// DRI3 or NVIDIA's own). A server without it, such as Xvfb, only gets a software GL stack,
// dearer in start-up and memory than putting the window's pixels to the server. True for a
// window that is not an X11 one: nothing is known there.
bool rendersOnGpu(SDL_Window* window);
}  // namespace X11Server

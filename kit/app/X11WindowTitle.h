#pragma once
// The legacy title property of an SDL window on X11. SDL writes WM_NAME as the title's
// bytes in the process's locale (Latin-1 in the "C" locale), so a Chinese title reads as
// mojibake to tools and window managers that look at WM_NAME; this writes it as compound
// text, which any reader decodes. Kept apart because Xlib's `Window` clashes with ours.
struct SDL_Window;

namespace X11WindowTitle {
// Nothing when the window is not an X11 one.
void setLegacyName(SDL_Window* window, const char* utf8Title);
}

#include "kit/app/X11WindowTitle.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

void X11WindowTitle::setLegacyName(SDL_Window* window, const char* utf8Title) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !utf8Title || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    char* list[] = {const_cast<char*>(utf8Title)};
    XTextProperty text{};
    // Compound text needs no locale on the reader's side; a title with characters it cannot
    // carry goes as UTF-8, which current readers take as well.
    int rc = Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &text);
    if (rc != Success) {
        if (text.value) XFree(text.value);
        text = XTextProperty{};
        rc = Xutf8TextListToTextProperty(display, list, 1, XUTF8StringStyle, &text);
    }
    if (rc == Success) XSetTextProperty(display, info.info.x11.window, &text, XA_WM_NAME);
    if (text.value) XFree(text.value);
    XFlush(display);
#else
    (void)window;
    (void)utf8Title;
#endif
}

// The SDL2 window: shows the stage's pixels through a streaming texture, or straight on the
// window's surface where no GPU serves it, and turns SDL input into the stage's native input
// queue. SDL stays inside this file.
#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "kit/app/Window.h"
#include "kit/app/X11Server.h"
#include "kit/app/X11WindowTitle.h"
#include "kit/utils/KitClock.h"
#include "kit/ui/Keyboard.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/display/Stage.h"
#include "kit/text/TextField.h"
#include "runtime/Trace.h"

namespace {
// No input ever arrives here, so pump() never reports a close and the run has to end some other
// way. canWait() keeps the base class's true, since this waitUntil() goes straight to the
// main-thread queue and needs nothing from SDL.
class HeadlessWindow : public Window {
public:
    bool pump(Stage&) override { return true; }
    void present(Stage&) override {}
    void resize(int, int) override {}
    void waitUntil(double ms) override { MainThreadQueue::waitUntil(ms); }
    bool isHeadless() const override { return true; }
};

// Posts to the main thread wake a window blocked in SDL's event wait with this event;
// pump() drops it.
Uint32 g_wakeEvent = 0;
// Counts the windows that can be woken, not all open ones: the first installs the waker and the
// last one destroyed removes it.
int g_openWindows = 0;

// SDL_PushEvent may be called from any thread, so a post from a worker can use it. The event
// carries no data; its arrival alone ends the wait.
void wakeEventWait() {
    SDL_Event e{};
    e.type = g_wakeEvent;
    SDL_PushEvent(&e);
}

// The range tests rely on both sides numbering these keys consecutively: SDLK_c is SDLK_a + 2 and
// becomes Keyboard::A + 2. A key without a counterpart gives 0, and pump() still queues its event
// with that code.
int keyCodeOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Keyboard::A + int(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Keyboard::NUMBER_0 + int(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Keyboard::F1 + int(k - SDLK_F1);
    // SDL numbers the keypad digits 1 to 9 and then 0, so 0 cannot join this range and has its own
    // case below. SDLK_KP_3 gives NUMPAD_0 + 1 + 2.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Keyboard::NUMPAD_0 + 1 + int(k - SDLK_KP_1);
    switch (k) {
    case SDLK_BACKSPACE: return Keyboard::BACKSPACE;
    case SDLK_TAB: return Keyboard::TAB;
    case SDLK_RETURN: return Keyboard::ENTER;
    case SDLK_KP_ENTER: return Keyboard::ENTER;
    // Left and right modifiers share one code; locationOf() tells them apart.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Keyboard::SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return Keyboard::CONTROL;
    case SDLK_LALT: case SDLK_RALT: return Keyboard::ALTERNATE;
    case SDLK_CAPSLOCK: return Keyboard::CAPS_LOCK;
    case SDLK_ESCAPE: return Keyboard::ESCAPE;
    case SDLK_SPACE: return Keyboard::SPACE;
    case SDLK_PAGEUP: return Keyboard::PAGE_UP;
    case SDLK_PAGEDOWN: return Keyboard::PAGE_DOWN;
    case SDLK_END: return Keyboard::END;
    case SDLK_HOME: return Keyboard::HOME;
    case SDLK_LEFT: return Keyboard::LEFT;
    case SDLK_UP: return Keyboard::UP;
    case SDLK_RIGHT: return Keyboard::RIGHT;
    case SDLK_DOWN: return Keyboard::DOWN;
    case SDLK_INSERT: return Keyboard::INSERT;
    case SDLK_DELETE: return Keyboard::DELETE;
    case SDLK_KP_0: return Keyboard::NUMPAD_0;
    case SDLK_SEMICOLON: return Keyboard::SEMICOLON;
    case SDLK_EQUALS: return Keyboard::EQUAL;
    case SDLK_COMMA: return Keyboard::COMMA;
    case SDLK_MINUS: return Keyboard::MINUS;
    case SDLK_PERIOD: return Keyboard::PERIOD;
    case SDLK_SLASH: return Keyboard::SLASH;
    case SDLK_BACKQUOTE: return Keyboard::BACKQUOTE;
    case SDLK_LEFTBRACKET: return Keyboard::LEFTBRACKET;
    case SDLK_BACKSLASH: return Keyboard::BACKSLASH;
    case SDLK_RIGHTBRACKET: return Keyboard::RIGHTBRACKET;
    case SDLK_QUOTE: return Keyboard::QUOTE;
    default: return 0;
    }
}

int locationOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_LSHIFT: case SDLK_LCTRL: case SDLK_LALT: return Keyboard::LOCATION_LEFT;
    case SDLK_RSHIFT: case SDLK_RCTRL: case SDLK_RALT: return Keyboard::LOCATION_RIGHT;
    // SDL's keypad keys run consecutively from divide to period, with Enter and the digits between
    // them. This is what separates keypad Enter from Return, as both have the code ENTER.
    default: return (k >= SDLK_KP_DIVIDE && k <= SDLK_KP_PERIOD) ? Keyboard::NUM_PAD : Keyboard::STANDARD;
    }
}

// Gives an empty string both when the clipboard holds no text and when reading it fails. SDL hands
// over ownership of the buffer, so it is freed here, after the String has been built from it.
String desktopClipboard() {
    if (!SDL_HasClipboardText()) return String();
    char* t = SDL_GetClipboardText();
    String s = t ? String(t) : String();
    SDL_free(t);
    return s;
}

void setDesktopClipboard(const String& s) { SDL_SetClipboardText(s.c_str()); }

// open() must succeed before the other methods are used. It settles how pixels are shown for the
// window's whole life: on the surface when _onSurface is set, otherwise through _renderer and
// _texture.
class SdlWindow : public Window {
public:
    ~SdlWindow() override {
        // The flag is set only after open() has installed the hooks, so a window that failed
        // earlier does not remove those of another window.
        if (_clipboard) TextField::setDesktopClipboard(nullptr, nullptr);
        // A window that never registered leaves the count alone. With two registered windows, the
        // first to go lowers it to 1 and keeps the waker; the second reaches 0 and clears it.
        if (_registered && --g_openWindows == 0) MainThreadQueue::setWaker(nullptr);
        // Destroying a renderer also frees its textures, so the texture has to go first, and both
        // go before the window they draw to.
        if (_texture) SDL_DestroyTexture(_texture);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Each failure is traced and returns false without cleaning up: openNative() then drops the
    // object, and the destructor releases whatever had been made.
    bool open(WindowAttributes& a, int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            trace("kit/app/SdlWindow", __LINE__, String("[Error] no window: ") + SDL_GetError());
            return false;
        }
        // Shown only once its renderer is made and its legacy title written: making a renderer
        // may recreate the native window, and SDL writes WM_NAME in the locale's encoding.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (a.borderless) flags |= SDL_WINDOW_BORDERLESS;
        if (a.resizable) flags |= SDL_WINDOW_RESIZABLE;
        // This mode keeps the desktop's resolution, so the window's real size may differ from
        // width and height.
        if (a.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (a.maximized) flags |= SDL_WINDOW_MAXIMIZED;
        if (a.minimized) flags |= SDL_WINDOW_MINIMIZED;
        if (a.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        if (a.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        // Each axis is decided on its own: x = 100 with a null y places the window at 100 and
        // centres it vertically.
        int x = a.x.isNull() ? int(SDL_WINDOWPOS_CENTERED) : a.x.toInt();
        int y = a.y.isNull() ? int(SDL_WINDOWPOS_CENTERED) : a.y.toInt();
        _window = SDL_CreateWindow(a.title.c_str(), x, y, width, height, flags);
        if (!_window) {
            trace("kit/app/SdlWindow", __LINE__, String("[Error] no window: ") + SDL_GetError());
            return false;
        }
        // The kit has drawn the pixels already: where no GPU serves the window (Xvfb, say), a
        // renderer would load a software GL stack only to copy them, so they go to the server
        // as they are (shared memory or put-image). Elsewhere the renderer asked for.
        if (!a.hardware || !X11Server::rendersOnGpu(_window)) {
            // The hint must come before the surface is requested, because SDL picks the way it
            // backs the surface at that point and might otherwise put a renderer behind it. If no
            // surface can be had, _onSurface stays false and the renderer path below takes over.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            _onSurface = SDL_GetWindowSurface(_window) != nullptr;
        }
        if (!_onSurface) {
            Uint32 rflags = (a.hardware ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) |
                            (a.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            _renderer = SDL_CreateRenderer(_window, -1, rflags);
            // The second attempt asks for software rendering and leaves out vsync, so a window can
            // still open when the requested kind of renderer is not available.
            if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
            if (!_renderer) {
                trace("kit/app/SdlWindow", __LINE__, String("[Error] no renderer: ") + SDL_GetError());
                return false;
            }
        }
        X11WindowTitle::setLegacyName(_window, a.title.c_str());
        if (!a.hidden) SDL_ShowWindow(_window);
        _fullScreen = a.fullscreen;
        // SDL sends the SDL_TEXTINPUT events that pump() forwards only while text input is on.
        SDL_StartTextInput();
        // Copy and paste reach the other programs on the desktop.
        TextField::setDesktopClipboard(&desktopClipboard, &setDesktopClipboard);
        _clipboard = true;
        // Elsewhere SDL's event wait polls every millisecond, dearer than stepping at the cap.
        const char* driver = SDL_GetCurrentVideoDriver();
        _canWait = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
        // The event number is registered once and shared by later windows. SDL answers Uint32(-1)
        // when none are left; resetting to 0 lets a later window try again, and this one reports
        // that it cannot wait, since a post could not wake it.
        if (g_wakeEvent == 0) g_wakeEvent = SDL_RegisterEvents(1);
        if (g_wakeEvent == Uint32(-1)) {
            g_wakeEvent = 0;
            _canWait = false;
        }
        if (_canWait) {
            _registered = true;
            if (g_openWindows++ == 0) MainThreadQueue::setWaker(&wakeEventWait);
        }
        return true;
    }

    // When beginWait() declines, this returns at once and endWait() is not called; otherwise the
    // two calls are always paired.
    void waitUntil(double ms) override {
        if (!MainThreadQueue::beginWait()) return;
        // SDL takes -1 as no time limit, which is what an infinite ms keeps.
        int timeout = -1;
        if (!std::isinf(ms)) {
            // Rounded up because SDL counts whole milliseconds: 16.4 left becomes 17, while
            // cutting 0.4 down to 0 would make the caller spin until the deadline. A deadline
            // already past gives 0 and skips the wait. The cap keeps the conversion within int.
            double left = std::ceil(ms - KitClock::now());
            timeout = left > 0 ? int(std::min(left, 1e9)) : 0;
        }
        if (timeout != 0) SDL_WaitEventTimeout(nullptr, timeout);  // null: the event stays for pump()
        MainThreadQueue::endWait();
    }

    bool canWait() const override { return _canWait; }

    // Empties SDL's queue even after a quit event, so input queued behind it still reaches the
    // stage. The wake event falls through to the default case.
    bool pump(Stage& stage) override {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEMOTION: stage.queueMouseMove(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // A button that is neither right nor middle is reported as left.
                Stage::Button b = e.button.button == SDL_BUTTON_RIGHT    ? Stage::Button::Right
                                  : e.button.button == SDL_BUTTON_MIDDLE ? Stage::Button::Middle
                                                                         : Stage::Button::Left;
                if (e.type == SDL_MOUSEBUTTONDOWN) stage.queueMouseDown(e.button.x, e.button.y, b);
                else stage.queueMouseUp(e.button.x, e.button.y, b);
                break;
            }
            case SDL_MOUSEWHEEL: {
                int mx, my;
                // A wheel event's x and y are scroll amounts, so the pointer position has to be
                // asked for separately.
                SDL_GetMouseState(&mx, &my);
                // Each wheel step counts as three: a wheel.y of -2 queues -6.
                stage.queueMouseWheel(mx, my, e.wheel.y * 3);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                int code = keyCodeOf(k);
                // For printable ASCII keys SDL's keycode equals the unshifted character, so it
                // serves as the character code. Return gives 13, Backspace 8, and other keys 0.
                int ch = (k >= 32 && k < 127) ? int(k) : (k == SDLK_RETURN ? 13 : k == SDLK_BACKSPACE ? 8 : 0);
                // Shift changes letters only: 'a' is 97 and becomes 65, 'A', while Shift with 1
                // stays 49. The text really typed arrives through SDL_TEXTINPUT.
                if (ch >= 'a' && ch <= 'z' && (e.key.keysym.mod & KMOD_SHIFT)) ch -= 32;
                if (e.type == SDL_KEYDOWN) stage.queueKeyDown(code, ch, locationOf(k));
                else stage.queueKeyUp(code, ch, locationOf(k));
                break;
            }
            case SDL_TEXTINPUT: stage.queueTextInput(e.text.text); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_LEAVE: stage.queueMouseLeave(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: stage.queueActivation(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: stage.queueActivation(false); break;
                // SDL sends this event for size changes made by the program as well as by the
                // user, so the stage also follows resize().
                case SDL_WINDOWEVENT_SIZE_CHANGED: stage.resize(e.window.data1, e.window.data2); break;
                // The window system may have lost the window's contents, so the stage is marked
                // changed even if nothing in it moved.
                case SDL_WINDOWEVENT_EXPOSED: stage.markDisplayChanged(); break;
                default: break;
                }
                break;
            default: break;
            }
        }
        return open;
    }

    void present(Stage& stage) override {
        const uint32_t* px = stage.pixels();
        int w = stage.get_stageWidth(), h = stage.get_stageHeight();
        if (!px || w <= 0 || h <= 0) return;
        if (_onSurface) {
            presentOnSurface(px, w, h);
            return;
        }
        // A texture has a fixed size, so a stage of a new size needs a new one. If creation fails,
        // _texture is null and the next call tries again.
        if (!_texture || w != _texW || h != _texH) {
            if (_texture) SDL_DestroyTexture(_texture);
            _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            _texW = w;
            _texH = h;
            if (!_texture) return;
        }
        // The pitch is the length of a row in bytes, at 4 per pixel without padding: 3200 for a
        // width of 800.
        SDL_UpdateTexture(_texture, nullptr, px, w * 4);
        // Clears whatever the stage does not cover; the buffer's old contents cannot be relied on
        // after a present.
        SDL_RenderClear(_renderer);
        SDL_Rect dst{0, 0, w, h};  // no scaling: the content keeps its coordinates
        SDL_RenderCopy(_renderer, _texture, nullptr, &dst);
        SDL_RenderPresent(_renderer);
    }

    // The stage is not told here; it learns the new size from the event that pump() reads.
    void resize(int width, int height) override { SDL_SetWindowSize(_window, width, height); }
    bool isFullScreen() const override { return _fullScreen; }
    bool isHeadless() const override { return false; }

private:
    // The surface follows the window's size; a stage of another size is shown from the
    // top left, the rest black, as the renderer shows it.
    void presentOnSurface(const uint32_t* px, int w, int h) {
        // Fetched for every frame, because SDL invalidates the old surface when the window's size
        // changes.
        SDL_Surface* surface = SDL_GetWindowSurface(_window);
        if (!surface) return;
        // Copies only the common area, so neither buffer is overrun: an 800x600 stage in a 640x700
        // window copies 640x600.
        int cw = std::min(w, surface->w), ch = std::min(h, surface->h);
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        if (cw != surface->w || ch != surface->h) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        // The source pitch stays w * 4 even when cw is smaller, because the stage's rows keep
        // their full width. The conversion is needed as the surface may use another pixel format.
        SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_ARGB8888, px, w * 4, surface->format->format, surface->pixels,
                          surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(_window);
    }

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _texW = 0, _texH = 0;
    bool _fullScreen = false;
    bool _onSurface = false;  // no renderer: the pixels go to the window's surface
    bool _canWait = false, _registered = false, _clipboard = false;
};
}  // namespace

// A variable that is set but empty counts as no display.
bool Window::hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<Window> Window::openHeadless() { return std::make_unique<HeadlessWindow>(); }

// Without a display it returns null before SDL is touched.
std::unique_ptr<Window> Window::openNative(WindowAttributes& a, int width, int height) {
    if (!hasDisplay()) return nullptr;
    auto w = std::make_unique<SdlWindow>();
    if (!w->open(a, width, height)) return nullptr;
    return w;
}

#pragma once
// Where a stage is shown and where its native input comes from. The SDL2 window is one
// kind; headless runs use one that shows nothing and reads nothing.
#include <memory>
#include "kit/app/WindowAttributes.h"

class Stage;

class Window {
public:
    virtual ~Window() = default;
    // Moves pending native input into the stage's queue; false when the user closed it.
    virtual bool pump(Stage& stage) = 0;
    // Shows the stage's pixels.
    virtual void present(Stage& stage) = 0;
    // Blocks until native input arrives, a task is posted to the main thread, or the kit
    // clock reaches ms (infinity: no limit). Only when canWait().
    virtual void waitUntil(double ms) = 0;
    // False where the platform can only poll for input: the loop then steps at the cap.
    virtual bool canWait() const { return true; }
    virtual void resize(int width, int height) = 0;
    virtual bool isFullScreen() const { return false; }
    virtual bool isHeadless() const = 0;

    // A real window when a display is there and SDL2 can open one, else null (traced).
    static std::unique_ptr<Window> openNative(WindowAttributes& attributes, int width, int height);
    static std::unique_ptr<Window> openHeadless();
    // Whether the environment names a display (X11 or Wayland).
    static bool hasDisplay();
};

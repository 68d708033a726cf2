#pragma once
// One window's attributes in the application configuration.
#include "runtime/Dynamic.h"

class WindowAttributes : public Object {
    RT_CLASS(WindowAttributes)
public:
    WindowAttributes();
    bool allowHighDPI = false;
    bool alwaysOnTop = false;
    int antialiasing = 0;
    int background = 0xFFFFFF;
    bool borderless = false;
    int colorDepth = 32;
    bool depthBuffer = true;
    int display = 0;
    bool fullscreen = false;
    bool hardware = true;
    int height = 0;
    bool hidden = false;
    bool maximized = false;
    bool minimized = false;
    Dynamic parameters;
    bool resizable = true;
    bool stencilBuffer = true;
    String title;
    bool vsync = false;
    int width = 0;
    Dynamic x, y;  // null: centred by the desktop

    // Reads the fields a dynamic configuration object has; absent ones keep their defaults.
    static Ref<WindowAttributes> fromDynamic(const Dynamic& d);
};

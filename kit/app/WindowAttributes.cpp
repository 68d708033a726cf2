#include "kit/app/WindowAttributes.h"
#include "runtime/ClassBuilder.h"

WindowAttributes::WindowAttributes() = default;

Ref<WindowAttributes> WindowAttributes::fromDynamic(const Dynamic& d) {
    auto w = make<WindowAttributes>();
    Object* o = d.asObject();
    if (!o) return w;
    for (const String& f : w->fieldNames()) {
        if (o->hasField(f)) w->setField(f, o->getField(f));
    }
    return w;
}

RT_REGISTER_CLASS(WindowAttributes, "kit.app.WindowAttributes", Object) {
    b.field("allowHighDPI", &WindowAttributes::allowHighDPI);
    b.field("alwaysOnTop", &WindowAttributes::alwaysOnTop);
    b.field("antialiasing", &WindowAttributes::antialiasing);
    b.field("background", &WindowAttributes::background);
    b.field("borderless", &WindowAttributes::borderless);
    b.field("colorDepth", &WindowAttributes::colorDepth);
    b.field("depthBuffer", &WindowAttributes::depthBuffer);
    b.field("display", &WindowAttributes::display);
    b.field("fullscreen", &WindowAttributes::fullscreen);
    b.field("hardware", &WindowAttributes::hardware);
    b.field("height", &WindowAttributes::height);
    b.field("hidden", &WindowAttributes::hidden);
    b.field("maximized", &WindowAttributes::maximized);
    b.field("minimized", &WindowAttributes::minimized);
    b.field("parameters", &WindowAttributes::parameters);
    b.field("resizable", &WindowAttributes::resizable);
    b.field("stencilBuffer", &WindowAttributes::stencilBuffer);
    b.field("title", &WindowAttributes::title);
    b.field("vsync", &WindowAttributes::vsync);
    b.field("width", &WindowAttributes::width);
    b.field("x", &WindowAttributes::x);
    b.field("y", &WindowAttributes::y);
}

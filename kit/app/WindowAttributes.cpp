/*
 * Fills window attributes from a dynamic configuration object by matching field names, and
 * registers the fields under those names.
 */
#include "kit/app/WindowAttributes.h"
#include "runtime/ClassBuilder.h"

WindowAttributes::WindowAttributes() = default;

Ref<WindowAttributes> WindowAttributes::fromDynamic(const Dynamic& d) {
    auto w = make<WindowAttributes>();
    Object* o = d.asObject();
    // A value that is not an object yields the defaults throughout.
    if (!o) return w;
    // The loop goes over this class's own fields, so unknown entries in the configuration are
    // ignored.
    for (const String& f : w->fieldNames()) {
        if (o->hasField(f)) w->setField(f, o->getField(f));
    }
    return w;
}

RT_REGISTER_CLASS(WindowAttributes, "kit.app.WindowAttributes", Object) {
    RT_FIELD(allowHighDPI);
    RT_FIELD(alwaysOnTop);
    RT_FIELD(antialiasing);
    RT_FIELD(background);
    RT_FIELD(borderless);
    RT_FIELD(colorDepth);
    RT_FIELD(depthBuffer);
    RT_FIELD(display);
    RT_FIELD(fullscreen);
    RT_FIELD(hardware);
    RT_FIELD(height);
    RT_FIELD(hidden);
    RT_FIELD(maximized);
    RT_FIELD(minimized);
    RT_FIELD(parameters);
    RT_FIELD(resizable);
    RT_FIELD(stencilBuffer);
    RT_FIELD(title);
    RT_FIELD(vsync);
    RT_FIELD(width);
    RT_FIELD(x);
    RT_FIELD(y);
}

/*
 * Holds the input settings of a display object: the two tab setters announce changes with events,
 * and mouseHit answers whether the pointer lands on the object's own content.
 */
#include "kit/display/InteractiveObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Property.h"

InteractiveObject::InteractiveObject() = default;

// The new value is already stored when listeners run, and no event goes out when assign answers
// false.
void InteractiveObject::set_tabEnabled(bool v) {
    if (!assign(_tabEnabled, v)) return;
    dispatchEvent(make<Event>(Event::TAB_ENABLED_CHANGE, true, false));
}

void InteractiveObject::set_tabIndex(int v) {
    if (!assign(_tabIndex, v)) return;
    dispatchEvent(make<Event>(Event::TAB_INDEX_CHANGE, true, false));
}

DisplayObject::MouseHit InteractiveObject::mouseHit(double px, double py) {
    MouseHit r;
    double cx, cy;
    // toContentSpace fills cx and cy, so contentHit may run only after it succeeds.
    if (!get_visible() || !toContentSpace(px, py, cx, cy)) return r;
    // A disabled object lets the mouse through to what lies below.
    if (_mouseEnabled && contentHit(cx, cy)) {
        r.hit = true;
        r.target = this;
    }
    return r;
}

RT_REGISTER_CLASS(InteractiveObject, "kit.display.InteractiveObject", DisplayObject) {
    RT_PROP_ONLY(mouseEnabled);
    b.property("doubleClickEnabled", &InteractiveObject::get_doubleClickEnabled,
               &InteractiveObject::set_doubleClickEnabled);
    RT_PROP_ONLY(tabEnabled);
    RT_PROP_ONLY(tabIndex);
    RT_PROP_ONLY(focusRect);
}

/*
 * Chooses one state object from the hover and press flags passed to pointerStateChanged. Bounds
 * follow the state shown, while hits depend on hitTestState alone, so the clickable area stays put
 * as the look changes.
 */
#include "kit/display/SimpleButton.h"
#include "runtime/ClassBuilder.h"

SimpleButton::SimpleButton(const Ref<DisplayObject>& up, const Ref<DisplayObject>& over,
                           const Ref<DisplayObject>& down, const Ref<DisplayObject>& hit)
    : upState(up), overState(over), downState(down), hitTestState(hit) {
    _tabEnabled = true;
}

DisplayObject* SimpleButton::currentState() const {
    // A pressed button without a down state falls back to over, then up; a disabled one shows up.
    if (enabled && _over && _down && downState) return downState.get();
    if (enabled && _over && overState) return overState.get();
    return upState.get();
}

Bounds SimpleButton::contentBounds(bool withStrokes) {
    DisplayObject* s = currentState();
    if (!s) return Bounds();
    // The state's bounds are in its own space, so its local transform brings them into the
    // button's.
    return s->subtreeBounds(withStrokes).transformed(s->localTransform());
}

bool SimpleButton::contentHit(double x, double y) {
    if (!hitTestState) return false;
    double cx, cy;
    return hitTestState->toContentSpace(x, y, cx, cy) && hitTestState->shapeHit(cx, cy);
}

void SimpleButton::pointerStateChanged(bool over, bool down) {
    if (over == _over && down == _down) return;
    _over = over;
    _down = down;
    markDisplayChanged();
}

RT_REGISTER_CLASS(SimpleButton, "kit.display.SimpleButton", InteractiveObject) {
    b.ctor<Ref<DisplayObject>, Ref<DisplayObject>, Ref<DisplayObject>, Ref<DisplayObject>>(
        {Dynamic(), Dynamic(), Dynamic(), Dynamic()});
    RT_FIELD(upState);
    RT_FIELD(overState);
    RT_FIELD(downState);
    RT_FIELD(hitTestState);
    RT_FIELD(enabled);
    RT_FIELD(useHandCursor);
}

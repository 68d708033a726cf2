#pragma once
// The small constraint layout of a skinnable component that places its own children (not
// its skin child): left, right, top, bottom, centre and percent constraints, in index
// order, without clipping or limits of its own.
#include "runtime/Object.h"

class SkinnableComponent;

class SkinBasicLayout : public Object {
    RT_CLASS(SkinBasicLayout)
public:
    Ref<SkinnableComponent> get_target() const { return _target.lock(); }
    // Only stores.
    SkinnableComponent* set_target(SkinnableComponent* value);

    // Can only enlarge the target's measured size.
    void measure();
    void updateDisplayList(double unscaledWidth, double unscaledHeight);

private:
    // The component owns its layout: a back link.
    WeakRef<SkinnableComponent> _target;
};

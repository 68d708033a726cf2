#pragma once
// A button of four display objects: up, over and down show the state; hitTestState
// is the area that takes the mouse. Its "click" bubbles like any mouse event.
#include "kit/display/InteractiveObject.h"

class SimpleButton : public InteractiveObject {
    RT_CLASS(SimpleButton)
public:
    explicit SimpleButton(const Ref<DisplayObject>& upState = nullptr, const Ref<DisplayObject>& overState = nullptr,
                          const Ref<DisplayObject>& downState = nullptr,
                          const Ref<DisplayObject>& hitTestState = nullptr);

    Ref<DisplayObject> upState, overState, downState, hitTestState;
    bool enabled = true;
    bool useHandCursor = true;

    // The state shown now: down while pressed over it, over while hovered, else up.
    DisplayObject* currentState() const;

    Bounds contentBounds(bool withStrokes) override;
    bool contentHit(double x, double y) override;
    bool canTakeFocus() override { return enabled && _tabEnabled; }
    void pointerStateChanged(bool over, bool down) override;

private:
    bool _over = false, _down = false;
};

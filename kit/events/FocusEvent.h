#pragma once
// Focus changes: "focusIn"/"focusOut" (bubbling, not cancelable) and the cancelable
// "mouseFocusChange"/"keyFocusChange" whose relatedObject is where the focus would go.
#include "kit/display/InteractiveObject.h"

class FocusEvent : public Event {
    RT_CLASS(FocusEvent)
public:
    explicit FocusEvent(String type = "", bool bubbles = true, bool cancelable = false,
                        const Ref<InteractiveObject>& relatedObject = nullptr, bool shiftKey = false, int keyCode = 0);
    ~FocusEvent() override;
    Ref<InteractiveObject> relatedObject;
    bool shiftKey;
    int keyCode;
    Ref<Event> clone() override;
    String toString() override;
    static const String FOCUS_IN, FOCUS_OUT, MOUSE_FOCUS_CHANGE, KEY_FOCUS_CHANGE;
};

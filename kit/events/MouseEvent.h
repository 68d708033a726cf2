#pragma once
// Mouse input: position local to the target, modifiers, button, wheel delta and click count.
#include "kit/display/InteractiveObject.h"

class MouseEvent : public Event {
    RT_CLASS(MouseEvent)
public:
    explicit MouseEvent(String type = "", bool bubbles = true, bool cancelable = false, double localX = NAN,
                        double localY = NAN, const Ref<InteractiveObject>& relatedObject = nullptr,
                        bool ctrlKey = false, bool altKey = false, bool shiftKey = false, bool buttonDown = false,
                        int delta = 0, bool commandKey = false, bool controlKey = false, int clickCount = 0);
    ~MouseEvent() override;

    double localX, localY;
    Ref<InteractiveObject> relatedObject;
    bool ctrlKey, altKey, shiftKey, buttonDown;
    int delta;
    bool commandKey, controlKey;
    int clickCount;

    // Stage position: the one the stage recorded, else derived from the target and localX/Y.
    double get_stageX();
    double get_stageY();
    void setStagePosition(double x, double y) { _stageX = x; _stageY = y; _hasStage = true; }
    // Asks for the stage to be painted right after this event.
    void updateAfterEvent();

    Ref<Event> clone() override;
    String toString() override;

    static const String CLICK, DOUBLE_CLICK, MOUSE_DOWN, MOUSE_MOVE, MOUSE_OUT, MOUSE_OVER, MOUSE_UP, MOUSE_WHEEL,
        ROLL_OUT, ROLL_OVER, RIGHT_CLICK, RIGHT_MOUSE_DOWN, RIGHT_MOUSE_UP, MIDDLE_CLICK, MIDDLE_MOUSE_DOWN,
        MIDDLE_MOUSE_UP, RELEASE_OUTSIDE;

private:
    void deriveStage(double& x, double& y);
    double _stageX = NAN, _stageY = NAN;
    bool _hasStage = false;
};

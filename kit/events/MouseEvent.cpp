/*
 * Builds, copies, prints and registers the mouse event, and works out its stage position. A
 * position recorded through setStagePosition wins; without one, each read of stageX or stageY maps
 * the local point through the target's transform. clone keeps that difference, so a copy has a
 * recorded position only if its source had one.
 */
#include "kit/events/MouseEvent.h"
#include "kit/display/Stage.h"
#include "runtime/ClassBuilder.h"

MouseEvent::MouseEvent(String t, bool b, bool c, double lx, double ly, const Ref<InteractiveObject>& related,
                       bool ctrl, bool alt, bool shift, bool down, int d, bool cmd, bool control, int clicks)
    : Event(std::move(t), b, c), localX(lx), localY(ly), relatedObject(related), ctrlKey(ctrl), altKey(alt),
      shiftKey(shift), buttonDown(down), delta(d), commandKey(cmd), controlKey(control), clickCount(clicks) {}

MouseEvent::~MouseEvent() = default;

// Maps the local point to stage coordinates with the target's concatenated transform. Both results
// are NaN when the target is null or not a DisplayObject, or when either local coordinate is NaN.
void MouseEvent::deriveStage(double& x, double& y) {
    auto* t = dynamic_cast<DisplayObject*>(target.get());
    if (!t || std::isnan(localX) || std::isnan(localY)) {
        x = y = NAN;
        return;
    }
    t->concatenatedTransform().apply(localX, localY, x, y);
}

// A derived value is not stored, so later changes to the target, its transform or localX and
// localY show in the next read. Both coordinates are computed because the transform needs both
// inputs; y is dropped here.
double MouseEvent::get_stageX() {
    if (_hasStage) return _stageX;
    double x, y;
    deriveStage(x, y);
    return x;
}

double MouseEvent::get_stageY() {
    if (_hasStage) return _stageY;
    double x, y;
    deriveStage(x, y);
    return y;
}

void MouseEvent::updateAfterEvent() { Stage::requestUpdateAfterEvent(); }

Ref<Event> MouseEvent::clone() {
    auto e = make<MouseEvent>(type, bubbles, cancelable, localX, localY, relatedObject, ctrlKey, altKey, shiftKey,
                              buttonDown, delta, commandKey, controlKey, clickCount);
    // Copied only when recorded: calling setStagePosition with the unset NaN values would set
    // _hasStage and stop the copy from deriving its position.
    if (_hasStage) e->setStagePosition(_stageX, _stageY);
    return e;
}

String MouseEvent::toString() {
    return formatToString("MouseEvent", {"type", "bubbles", "cancelable", "eventPhase", "localX", "localY",
                                         "stageX", "stageY", "relatedObject", "ctrlKey", "altKey", "shiftKey",
                                         "buttonDown", "delta"});
}

const String MouseEvent::CLICK = "click", MouseEvent::DOUBLE_CLICK = "doubleClick",
             MouseEvent::MOUSE_DOWN = "mouseDown", MouseEvent::MOUSE_MOVE = "mouseMove",
             MouseEvent::MOUSE_OUT = "mouseOut", MouseEvent::MOUSE_OVER = "mouseOver", MouseEvent::MOUSE_UP = "mouseUp",
             MouseEvent::MOUSE_WHEEL = "mouseWheel", MouseEvent::ROLL_OUT = "rollOut",
             MouseEvent::ROLL_OVER = "rollOver", MouseEvent::RIGHT_CLICK = "rightClick",
             MouseEvent::RIGHT_MOUSE_DOWN = "rightMouseDown", MouseEvent::RIGHT_MOUSE_UP = "rightMouseUp",
             MouseEvent::MIDDLE_CLICK = "middleClick", MouseEvent::MIDDLE_MOUSE_DOWN = "middleMouseDown",
             MouseEvent::MIDDLE_MOUSE_UP = "middleMouseUp", MouseEvent::RELEASE_OUTSIDE = "releaseOutside";

RT_REGISTER_CLASS(MouseEvent, "kit.events.MouseEvent", Event) {
    // Thirteen defaults for fourteen parameters, starting at bubbles. The NaN local coordinates
    // mean no position was given, and deriveStage tests for them.
    b.ctor<String, bool, bool, double, double, Ref<InteractiveObject>, bool, bool, bool, bool, int, bool, bool, int>(
        {Dynamic(true), Dynamic(false), Dynamic(NAN), Dynamic(NAN), Dynamic(), Dynamic(false), Dynamic(false),
         Dynamic(false), Dynamic(false), Dynamic(0), Dynamic(false), Dynamic(false), Dynamic(0)});
    RT_FIELD(localX);
    RT_FIELD(localY);
    RT_FIELD(relatedObject);
    RT_FIELD(ctrlKey);
    RT_FIELD(altKey);
    RT_FIELD(shiftKey);
    RT_FIELD(buttonDown);
    RT_FIELD(delta);
    RT_FIELD(commandKey);
    RT_FIELD(controlKey);
    RT_FIELD(clickCount);
    // Registered as read-only properties backed by the getters, since the value may be computed
    // and has no public field.
    RT_PROP_ONLY_READONLY(stageX);
    RT_PROP_ONLY_READONLY(stageY);
    RT_METHOD(updateAfterEvent);
    RT_METHOD(clone);
    RT_METHOD(toString);
    // A new event name needs an entry here besides its declaration and definition, or it is not
    // registered with the class.
    const std::pair<const char*, const String*> consts[] = {
        {"CLICK", &MouseEvent::CLICK}, {"DOUBLE_CLICK", &MouseEvent::DOUBLE_CLICK},
        {"MOUSE_DOWN", &MouseEvent::MOUSE_DOWN}, {"MOUSE_MOVE", &MouseEvent::MOUSE_MOVE},
        {"MOUSE_OUT", &MouseEvent::MOUSE_OUT}, {"MOUSE_OVER", &MouseEvent::MOUSE_OVER},
        {"MOUSE_UP", &MouseEvent::MOUSE_UP}, {"MOUSE_WHEEL", &MouseEvent::MOUSE_WHEEL},
        {"ROLL_OUT", &MouseEvent::ROLL_OUT}, {"ROLL_OVER", &MouseEvent::ROLL_OVER},
        {"RIGHT_CLICK", &MouseEvent::RIGHT_CLICK}, {"RIGHT_MOUSE_DOWN", &MouseEvent::RIGHT_MOUSE_DOWN},
        {"RIGHT_MOUSE_UP", &MouseEvent::RIGHT_MOUSE_UP}, {"MIDDLE_CLICK", &MouseEvent::MIDDLE_CLICK},
        {"MIDDLE_MOUSE_DOWN", &MouseEvent::MIDDLE_MOUSE_DOWN}, {"MIDDLE_MOUSE_UP", &MouseEvent::MIDDLE_MOUSE_UP},
        {"RELEASE_OUTSIDE", &MouseEvent::RELEASE_OUTSIDE}};
    for (auto& c : consts) b.staticConst(c.first, c.second);
}

/*
 * Turns queued input, due timers and playing clips into events and then into pixels, with frame()
 * fixing the order. Pointer handlers store the position, find the target and refresh the hover
 * chain before sending their own event, so rollovers come first. Script exceptions caught along
 * the way go to reportUncaught, which lets the frame carry on. The pointer position, renderer and
 * update-after-event request are shared by all stages, while focus, hover, press state and pixels
 * belong to each one.
 */
#include "kit/display/Stage.h"
#include <algorithm>
#include <utility>
#include "kit/events/BroadcastList.h"
#include "kit/utils/KitClock.h"
#include "kit/display/KitState.h"
#include "kit/display/Error.h"
#include "kit/events/FocusEvent.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/utils/MainThreadQueue.h"
#include "kit/events/MouseEvent.h"
#include "kit/display/MovieClip.h"
#include "kit/events/TextEvent.h"
#include "kit/utils/TimerQueue.h"
#include "kit/events/UncaughtErrorEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace {
Stage::Renderer& renderer() {
    static Stage::Renderer r;
    return r;
}
// Kept apart from the current renderer so that resetShared can bring it back after setRenderer has
// replaced it.
Stage::Renderer& defaultRenderer() {
    static Stage::Renderer r;
    return r;
}
bool g_updateAfterEvent = false;
double g_pointerX = 0, g_pointerY = 0;
constexpr double kDoubleClickMs = 500;
}  // namespace

Stage::Stage(int width, int height, int color)
    : _stageWidth(std::max(0, width)), _stageHeight(std::max(0, height)), _color(color & 0xFFFFFF) {
    _isStage = true;
    _tabEnabled = false;
}

Stage::~Stage() = default;

// ---- Size and settings ----

void Stage::resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    // Compared after clamping, so a negative size on an already empty stage sends no event.
    if (width == _stageWidth && height == _stageHeight) return;
    _stageWidth = width;
    _stageHeight = height;
    // Makes needsFrame answer true and lets the next paint run.
    _sizeChanged = true;
    markDisplayChanged();
    dispatchGuarded(this, make<Event>(Event::RESIZE));
}

void Stage::set_color(int v) {
    _color = v & 0xFFFFFF;
    markDisplayChanged();
}

void Stage::set_frameRate(double v) {
    // Zero, negative and NaN rates leave the old one in place; 5000 becomes 1000.
    if (v > 0) _frameRate = std::min(v, 1000.0);
}

// ---- Focus ----

void Stage::set_focus(InteractiveObject* o) {
    if (o == get_focus()) return;
    // Both references keep the objects alive while listeners run. The focusOut listeners run
    // before the fields change, so get_focus() still gives them the old object.
    Ref<InteractiveObject> old(get_focus()), next(o);
    if (old) old->dispatchEvent(make<FocusEvent>(FocusEvent::FOCUS_OUT, true, false, next));
    _focusSelf = o == this;
    _focus = _focusSelf ? nullptr : next;
    if (next) next->dispatchEvent(make<FocusEvent>(FocusEvent::FOCUS_IN, true, false, old));
    markDisplayChanged();
}

// Drops a focus that is the child or lies inside it, without sending focusOut.
void Stage::childLeavingStage(DisplayObject* child) {
    auto* c = dynamic_cast<DisplayObjectContainer*>(child);
    auto inside = [&](InteractiveObject* o) { return o && (o == child || (c && c->contains(o))); };
    if (inside(_focus.get())) _focus = nullptr;
}

InteractiveObject* Stage::hitTarget(double x, double y) {
    MouseHit r = mouseHitContent(x, y);
    return r.target ? r.target : this;
}

// ---- Native input ----

void Stage::queueMouseMove(double x, double y) { _input.push_back(Native(Native::Move, x, y)); }
void Stage::queueMouseDown(double x, double y, Button b) {
    Native n(Native::Down, x, y);
    n.button = b;
    _input.push_back(n);
}
void Stage::queueMouseUp(double x, double y, Button b) {
    Native n(Native::Up, x, y);
    n.button = b;
    _input.push_back(n);
}
void Stage::queueMouseWheel(double x, double y, int delta) {
    Native n(Native::Wheel, x, y);
    n.delta = delta;
    _input.push_back(n);
}
void Stage::queueMouseLeave() { _input.push_back(Native(Native::Leave)); }
void Stage::queueKeyDown(int keyCode, int charCode, int keyLocation) {
    Native n(Native::KeyDown);
    n.keyCode = keyCode;
    n.charCode = charCode;
    n.keyLocation = keyLocation;
    _input.push_back(n);
}
void Stage::queueKeyUp(int keyCode, int charCode, int keyLocation) {
    Native n(Native::KeyUp);
    n.keyCode = keyCode;
    n.charCode = charCode;
    n.keyLocation = keyLocation;
    _input.push_back(n);
}
void Stage::queueTextInput(const String& text) {
    Native n(Native::Text);
    n.text = text;
    _input.push_back(n);
}
void Stage::queueActivation(bool active) { _input.push_back(Native(active ? Native::Activate : Native::Deactivate)); }

void Stage::processInput() {
    // A listener may drop the last outside reference to the stage while the loop still uses it.
    KeepAlive self(this);
    while (!_input.empty()) {
        // The entry leaves the queue before it is handled, so a listener may queue more input or
        // call processInput again. Input queued that way is handled by this same loop.
        Native n = std::move(_input.front());
        _input.pop_front();
        handle(n);
        afterEventPaint();
    }
}

void Stage::handle(const Native& n) {
    switch (n.kind) {
    case Native::Move: mouseMove(n.x, n.y); break;
    case Native::Down: mouseDown(n.x, n.y, n.button); break;
    case Native::Up: mouseUp(n.x, n.y, n.button); break;
    case Native::Wheel: mouseWheel(n.x, n.y, n.delta); break;
    case Native::Leave: mouseLeave(); break;
    case Native::KeyDown:
    case Native::KeyUp: key(n); break;
    case Native::Text: textInput(n.text); break;
    case Native::Activate: broadcast(Event::ACTIVATE, false); break;
    case Native::Deactivate: broadcast(Event::DEACTIVATE, false); break;
    }
}

// Answers whether the default action may go on. When a listener throws, the answer comes from the
// event itself, so a preventDefault() made before the throw still counts.
bool Stage::dispatchGuarded(DisplayObject* target, const Ref<Event>& e) {
    try {
        return target->dispatchEvent(e);
    } catch (const DynamicException& ex) {
        reportUncaught(ex.value());
    }
    return !e->isDefaultPrevented();
}

Ref<MouseEvent> Stage::mouseEvent(const String& type, InteractiveObject* target, bool bubbles, bool cancelable,
                                  InteractiveObject* related, int delta, int clickCount) {
    double lx = g_pointerX, ly = g_pointerY;
    Transform2D inv;
    // A transform that cannot be inverted, such as a zero scale, leaves the local point equal to
    // the stage point.
    if (target->concatenatedTransform().invert(inv)) inv.apply(g_pointerX, g_pointerY, lx, ly);
    auto e = make<MouseEvent>(type, bubbles, cancelable, lx, ly, Ref<InteractiveObject>(related), _mods.ctrl,
                              _mods.alt, _mods.shift, _buttonDown, delta, false, _mods.ctrl, clickCount);
    e->setStagePosition(g_pointerX, g_pointerY);
    return e;
}

// The interactive objects from o up to the stage (stage excluded), nearest first.
static std::vector<Ref<InteractiveObject>> interactiveChain(InteractiveObject* o) {
    std::vector<Ref<InteractiveObject>> chain;
    for (DisplayObject* p = o; p; p = p->get_parent()) {
        // Only a parentless object that is its own stage is left out; the root of a detached tree
        // stays in the chain.
        if (p->get_parent() == nullptr && p->get_stage() == p) break;
        if (auto* io = dynamic_cast<InteractiveObject*>(p)) chain.emplace_back(io);
    }
    return chain;
}

void Stage::updateOver(InteractiveObject* target) {
    InteractiveObject* next = target == this ? nullptr : target;
    if (next == _over.get()) return;
    Ref<InteractiveObject> old = _over, nextRef(next);
    // Set before any event goes out, so a listener that causes another hover update compares
    // against the new target.
    _over = nextRef;
    // Both chains are fixed before dispatching, because listeners may move or remove the objects
    // in them.
    auto oldChain = old ? interactiveChain(old.get()) : std::vector<Ref<InteractiveObject>>();
    auto newChain = next ? interactiveChain(next) : std::vector<Ref<InteractiveObject>>();
    auto has = [](const std::vector<Ref<InteractiveObject>>& v, InteractiveObject* o) {
        return std::any_of(v.begin(), v.end(), [o](const Ref<InteractiveObject>& r) { return r.get() == o; });
    };
    if (old) {
        // An object left while the button is held stays down but not over, so it can show its
        // pressed state again when the pointer returns.
        old->pointerStateChanged(false, _pressed.lock() == old && _buttonDown);
        dispatchGuarded(old.get(), mouseEvent(MouseEvent::MOUSE_OUT, old.get(), true, false, next));
        // Ancestors shared by both chains get no roll events. Moving from one child of a panel to
        // its sibling sends rollOut to the first child and rollOver to the second, and nothing to
        // the panel. Rolling out goes from the innermost object outward.
        for (auto& o : oldChain)
            if (!has(newChain, o.get()))
                dispatchGuarded(o.get(), mouseEvent(MouseEvent::ROLL_OUT, o.get(), false, false, next));
    }
    if (next) {
        // Walked in reverse so the outermost newly entered object hears rollOver first.
        for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
            if (!has(oldChain, it->get()))
                dispatchGuarded(it->get(), mouseEvent(MouseEvent::ROLL_OVER, it->get(), false, false, old.get()));
        dispatchGuarded(next, mouseEvent(MouseEvent::MOUSE_OVER, next, true, false, old.get()));
        next->pointerStateChanged(true, _pressed.lock().get() == next && _buttonDown);
    }
}

void Stage::mouseMove(double x, double y) {
    g_pointerX = x;
    g_pointerY = y;
    // The reference keeps the target alive if a listener removes it from the display list.
    Ref<InteractiveObject> t(hitTarget(x, y));
    updateOver(t.get());
    dispatchGuarded(t.get(), mouseEvent(MouseEvent::MOUSE_MOVE, t.get()));
}

void Stage::mouseDown(double x, double y, Button b) {
    g_pointerX = x;
    g_pointerY = y;
    Ref<InteractiveObject> t(hitTarget(x, y));
    updateOver(t.get());
    // Right and middle presses leave the focus, the left-button flag and the click tracking alone.
    if (b != Button::Left) {
        if (b == Button::Right) _rightPressed = WeakRef<InteractiveObject>(t);
        dispatchGuarded(t.get(), mouseEvent(b == Button::Right ? MouseEvent::RIGHT_MOUSE_DOWN
                                                               : MouseEvent::MIDDLE_MOUSE_DOWN, t.get()));
        return;
    }
    _buttonDown = true;
    // The built-in focus change runs here, once per native press.
    InteractiveObject* from = _focus ? _focus.get() : this;
    auto change = make<FocusEvent>(FocusEvent::MOUSE_FOCUS_CHANGE, true, true, t);
    // Preventing the change event keeps the current focus. Otherwise a press on the stage, or on
    // an object that cannot take focus, clears it.
    if (dispatchGuarded(from, change)) set_focus(t.get() != this && t->canTakeFocus() ? t.get() : nullptr);
    _pressed = WeakRef<InteractiveObject>(t);
    auto down = mouseEvent(MouseEvent::MOUSE_DOWN, t.get());
    dispatchGuarded(t.get(), down);
    try {
        // The built-in press action runs after the listeners and receives the same event; an
        // exception from a listener does not skip it.
        t->nativeMouseDown(down.get());
    } catch (const DynamicException& ex) {
        reportUncaught(ex.value());
    }
    if (t.get() != this) t->pointerStateChanged(_over == t, true);
}

void Stage::mouseUp(double x, double y, Button b) {
    g_pointerX = x;
    g_pointerY = y;
    Ref<InteractiveObject> t(hitTarget(x, y));
    updateOver(t.get());
    if (b != Button::Left) {
        bool right = b == Button::Right;
        dispatchGuarded(t.get(), mouseEvent(right ? MouseEvent::RIGHT_MOUSE_UP : MouseEvent::MIDDLE_MOUSE_UP, t.get()));
        // A right click needs press and release on the same object; the remembered press is then
        // cleared either way.
        if (right && _rightPressed.lock() == t) dispatchGuarded(t.get(), mouseEvent(MouseEvent::RIGHT_CLICK, t.get()));
        if (right) _rightPressed = {};
        return;
    }
    // Cleared before mouseUp is built, so the event already reports the button as released.
    _buttonDown = false;
    dispatchGuarded(t.get(), mouseEvent(MouseEvent::MOUSE_UP, t.get()));
    Ref<InteractiveObject> pressed = _pressed.lock();
    _pressed = {};
    // Pressing one object and releasing over another gives mouseUp but no click.
    if (pressed && pressed == t) {
        double now = KitClock::now();
        // With double clicks enabled, clicks on one object at 1000 and 1400 ms are 400 ms apart,
        // so the second sends doubleClick in place of click. Forgetting the last click then makes
        // a third at 1700 ms a plain click again.
        if (t->get_doubleClickEnabled() && _lastClick.lock() == t && now - _lastClickTime <= kDoubleClickMs) {
            _lastClick = nullptr;
            dispatchGuarded(t.get(), mouseEvent(MouseEvent::DOUBLE_CLICK, t.get(), true, false, nullptr, 0, 2));
        } else {
            _lastClick = t;
            _lastClickTime = now;
            dispatchGuarded(t.get(), mouseEvent(MouseEvent::CLICK, t.get(), true, false, nullptr, 0, 1));
        }
    }
    // The object where the press began is released, even when the pointer is now over something
    // else.
    if (pressed && pressed.get() != this) pressed->pointerStateChanged(_over == pressed, false);
}

void Stage::mouseWheel(double x, double y, int delta) {
    g_pointerX = x;
    g_pointerY = y;
    Ref<InteractiveObject> t(hitTarget(x, y));
    updateOver(t.get());
    dispatchGuarded(t.get(), mouseEvent(MouseEvent::MOUSE_WHEEL, t.get(), true, true, nullptr, delta));
}

void Stage::mouseLeave() {
    // A null target sends the out events and clears the hover; the last pointer position is kept.
    updateOver(nullptr);
    dispatchGuarded(this, make<Event>(Event::MOUSE_LEAVE));
}

void Stage::key(const Native& n) {
    // Modifiers change before the event is built, so pressing Shift reports shift as true and
    // releasing it reports false.
    if (n.keyCode == 16) _mods.shift = n.kind == Native::KeyDown;
    if (n.keyCode == 17) _mods.ctrl = n.kind == Native::KeyDown;
    if (n.keyCode == 18) _mods.alt = n.kind == Native::KeyDown;
    // A focus that is no longer on this stage is passed over, and the stage receives the key
    // itself.
    Ref<InteractiveObject> t = _focus && _focus->get_stage() == this ? _focus : Ref<InteractiveObject>(this);
    bool down = n.kind == Native::KeyDown;
    auto e = make<KeyboardEvent>(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, false, n.charCode,
                                 n.keyCode, n.keyLocation, _mods.ctrl, _mods.alt, _mods.shift, _mods.ctrl, false);
    dispatchGuarded(t.get(), e);
    if (!down) return;
    try {
        t->nativeKeyAction(e.get());
    } catch (const DynamicException& ex) {
        reportUncaught(ex.value());
    }
}

void Stage::textInput(const String& text) {
    Ref<InteractiveObject> t = _focus && _focus->get_stage() == this ? _focus : Ref<InteractiveObject>(this);
    // A listener that prevents the event keeps the text from reaching the target's built-in input.
    if (!dispatchGuarded(t.get(), make<TextEvent>(TextEvent::TEXT_INPUT, true, true, text))) return;
    try {
        t->nativeTextInput(text);
    } catch (const DynamicException& ex) {
        reportUncaught(ex.value());
    }
}

// ---- Frame tick ----

void Stage::broadcast(const String& type, bool onStageOnly) {
    if (BroadcastList::count(type) == 0) return;
    // Broadcasts do not nest, so one scratch list serves every frame without allocating.
    std::vector<Ref<DisplayObject>> list;
    // Taking the scratch list leaves the member empty, so a broadcast started from a listener
    // would fill a list of its own. The snapshot also lets listeners register or leave during the
    // loop.
    list.swap(_broadcastScratch);
    BroadcastList::snapshot(type, list);
    for (auto& o : list) {
        if (onStageOnly && o->get_stage() != this) continue;
        // An earlier listener in this pass may have removed this object's own.
        if (!o->hasListenersFor(type, false)) continue;
        auto e = make<Event>(type);
        // Target and phase are set by hand because invokeListeners is called directly, with no
        // trip through the parents.
        e->target = o.get();
        e->eventPhase = Event::AT_TARGET;
        try {
            o->invokeListeners(e.get(), false);
        } catch (const DynamicException& ex) {
            reportUncaught(ex.value());
        }
    }
    list.clear();
    // Hands the capacity back for the next broadcast, unless a list is already stored there.
    if (_broadcastScratch.empty()) list.swap(_broadcastScratch);
}

void Stage::afterEventPaint() {
    if (!g_updateAfterEvent) return;
    // Cleared first, so a request made while painting is kept for the next check.
    g_updateAfterEvent = false;
    paint(true);
}

void Stage::frame() {
    KIT_ASSERT_MAIN_THREAD();
    KeepAlive self(this);
    processInput();
    MainThreadQueue::drain([this](const Dynamic& e) { reportUncaught(e); });
    afterEventPaint();
    TimerQueue::runDue(KitClock::now(), [this](const Dynamic& e) { reportUncaught(e); });
    afterEventPaint();
    try {
        // Clips advance before enterFrame is sent, so its listeners see the new frame numbers.
        MovieClip::advancePlayingClips();
    } catch (const DynamicException& ex) {
        reportUncaught(ex.value());
    }
    broadcast(Event::ENTER_FRAME, false);
    broadcast(Event::EXIT_FRAME, false);
    if (_invalidated) {
        _invalidated = false;  // an invalidate() during render asks for the next frame's
        broadcast(Event::RENDER, true);
    }
    // Painting comes last so that changes made by the listeners above show in this same frame.
    paint(false);
    ++_frameCount;
}

bool Stage::needsFrame() const {
    return !_input.empty() || _invalidated || _sizeChanged || g_updateAfterEvent ||
           BroadcastList::count(Event::ENTER_FRAME) > 0 || BroadcastList::count(Event::EXIT_FRAME) > 0 ||
           MovieClip::hasPlayingClips();
}

// ---- Painting ----

void Stage::setRenderer(Renderer r) { renderer() = std::move(r); }

void Stage::setDefaultRenderer(Renderer r) {
    // Copied here first, because the move on the next line gives up r's contents.
    defaultRenderer() = r;
    renderer() = std::move(r);
}

void Stage::resetShared() {
    renderer() = defaultRenderer();
    g_updateAfterEvent = false;
    g_pointerX = g_pointerY = 0;
}

bool Stage::paint(bool force) {
    KIT_ASSERT_MAIN_THREAD();
    // The flag is cleared before drawing, so a change marked by the renderer leads to a later
    // paint.
    bool changed = std::exchange(_displayChanged, false) || _sizeChanged;
    if (!changed && !force) return false;
    size_t n = size_t(_stageWidth) * size_t(_stageHeight);
    // Only the pixel count matters here: going from 200 by 100 to 100 by 200 keeps the buffer, and
    // the stride passed below gives the new row length.
    if (_pixels.size() != n) _pixels.assign(n, 0);
    // Full alpha makes the background opaque, so premultiplying leaves the colour as it is:
    // 0x336699 is stored as 0xFF336699.
    std::fill(_pixels.begin(), _pixels.end(), 0xFF000000u | uint32_t(_color));
    _sizeChanged = false;
    // The stride is in bytes, 2200 for a width of 550. A stage with no pixels skips the renderer
    // but still counts as painted.
    if (renderer() && n) renderer()(*this, _pixels.data(), _stageWidth, _stageHeight, _stageWidth * 4);
    ++_paintCount;
    return true;
}

// ---- Errors ----

void Stage::reportUncaught(const Dynamic& error) {
    auto e = make<UncaughtErrorEvent>(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
    bool unhandled = true;
    // Dispatched without dispatchGuarded, which would report a failing handler through this method
    // again and could recurse without end. If a handler throws, unhandled stays true and the first
    // error is traced as well.
    try {
        unhandled = dispatchEvent(e);
    } catch (const DynamicException& ex) {
        trace("kit/display/Stage", __LINE__, "[Error] uncaught error in an uncaughtError handler: " + ex.value().toString());
    }
    if (unhandled) {
        Error* err = asError(error);
        trace("kit/display/Stage", __LINE__, "[Error] uncaught: " + (err ? err->getStackTrace() : error.toString()));
    }
}

// Only raises the shared flag; the painting is done by whichever stage next reaches
// afterEventPaint.
void Stage::requestUpdateAfterEvent() { g_updateAfterEvent = true; }
double Stage::pointerX() { return g_pointerX; }
double Stage::pointerY() { return g_pointerY; }

RT_REGISTER_CLASS(Stage, "kit.display.Stage", DisplayObjectContainer) {
    b.ctor<int, int, int>({Dynamic(550), Dynamic(400), Dynamic(0xFFFFFF)});
    RT_PROP_ONLY_READONLY(stageWidth);
    RT_PROP_ONLY_READONLY(stageHeight);
    RT_PROP_ONLY(color);
    RT_PROP_ONLY(frameRate);
    RT_PROP_ONLY(focus);
    RT_FIELD(scaleMode);
    RT_FIELD(align);
    RT_FIELD(displayState);
    RT_FIELD(quality);
    RT_FIELD(stageFocusRect);
    RT_METHOD(invalidate);
}

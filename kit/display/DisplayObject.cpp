/*
 * Gives a node of the display tree its placement, look, geometry and event flow. Setters store a
 * value and mark the stage found at the top of the parent chain. localTransform maps content space
 * to the parent's space, and concatenatedTransform chains it up to the root; bounds apply these
 * matrices, while pointer positions and hit tests run their inverses. Dispatch walks the ancestors
 * down to the target and back up, holding references so that listeners may change the tree.
 * Listeners for broadcast types are mirrored in BroadcastList, which the destructor leaves.
 */
#include "kit/display/DisplayObject.h"
#include <cmath>
#include "kit/events/BroadcastList.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"


DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() { BroadcastList::removeAll(this); }

// ---- Placement and size ----

void DisplayObject::set_x(double v) {
    // An equal value is ignored, so repeated assignments do not mark the stage; the setters below
    // follow the same pattern.
    if (v != _x) { _x = v; markDisplayChanged(); }
}
void DisplayObject::set_y(double v) {
    if (v != _y) { _y = v; markDisplayChanged(); }
}
void DisplayObject::set_scaleX(double v) {
    if (v != _scaleX) { _scaleX = v; markDisplayChanged(); }
}
void DisplayObject::set_scaleY(double v) {
    if (v != _scaleY) { _scaleY = v; markDisplayChanged(); }
}
void DisplayObject::set_rotation(double v) {
    // Brings the angle into -180..180 before comparing: 270 becomes -90, -200 becomes 160 and 540
    // becomes 180. Setting 360 on an unrotated object therefore changes nothing.
    v = std::fmod(v, 360.0);
    if (v > 180) v -= 360;
    else if (v < -180) v += 360;
    if (v != _rotation) { _rotation = v; markDisplayChanged(); }
}

// The box whose size width and height report, in content space.
static Bounds sizeBox(DisplayObject* o, bool hasScrollRect, double sx, double sy, double sw, double sh) {
    // With a scroll rectangle the visible window counts as the size, however large the content is.
    if (hasScrollRect) {
        Bounds b;
        b.add(sx, sy);
        b.add(sx + sw, sy + sh);
        return b;
    }
    return o->subtreeBounds(true);
}

double DisplayObject::get_width() {
    // The box is measured after scaling and rotation, in the parent's axes: a box of 100 x 50
    // turned by 90 degrees reports a width of 50.
    return sizeBox(this, _hasScrollRect, _srX, _srY, _srW, _srH).transformed(localTransform()).width();
}

double DisplayObject::get_height() {
    return sizeBox(this, _hasScrollRect, _srX, _srY, _srW, _srH).transformed(localTransform()).height();
}

void DisplayObject::set_width(double v) {
    double w0 = sizeBox(this, _hasScrollRect, _srX, _srY, _srW, _srH).width();
    // Divides by the content's own width, before scale and rotation: content 200 wide set to 100
    // gets scaleX 0.5 whatever the scale was. Empty content is skipped, since no scale could give
    // it a width.
    if (w0 != 0 && std::isfinite(v)) set_scaleX(v / w0);
}

void DisplayObject::set_height(double v) {
    double h0 = sizeBox(this, _hasScrollRect, _srX, _srY, _srW, _srH).height();
    if (h0 != 0 && std::isfinite(v)) set_scaleY(v / h0);
}

// ---- Appearance ----

void DisplayObject::set_alpha(double v) {
    // NaN needs its own case because std::clamp lets it through, and as it differs from itself the
    // comparison below would then succeed on each call.
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    if (v != _alpha) { _alpha = v; markDisplayChanged(); }
}

void DisplayObject::set_visible(bool v) {
    if (v != _visible) { _visible = v; markDisplayChanged(); }
}

Ref<Rectangle> DisplayObject::get_scrollRect() const {
    // The caller gets a fresh rectangle; changing it has no effect on the object until it is
    // assigned back.
    return _hasScrollRect ? make<Rectangle>(_srX, _srY, _srW, _srH) : nullptr;
}

void DisplayObject::set_scrollRect(Rectangle* r) {
    _hasScrollRect = r != nullptr;
    if (r) { _srX = r->x; _srY = r->y; _srW = r->width; _srH = r->height; }
    markDisplayChanged();
}

Ref<Rectangle> DisplayObject::get_scale9Grid() const { return _scale9Grid ? _scale9Grid->clone() : nullptr; }

void DisplayObject::set_scale9Grid(Rectangle* r) {
    // Cloned on the way in and out, so later edits to the caller's rectangle cannot change the
    // grid without marking the stage.
    _scale9Grid = r ? r->clone() : nullptr;
    markDisplayChanged();
}

Ref<Array> DisplayObject::get_filters() const {
    return _filters ? make<Array>(_filters->items) : make<Array>();
}

void DisplayObject::set_filters(Array* f) {
    // An empty list is stored as null, which get_filters turns back into an empty array.
    _filters = (f && f->length() > 0) ? make<Array>(f->items) : nullptr;
    markDisplayChanged();
}

// ---- Tree ----

Stage* DisplayObject::get_stage() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    // The flag is what makes the static_cast valid. A subtree whose topmost object is not a stage
    // gives null.
    return o->_isStage ? static_cast<Stage*>(const_cast<DisplayObject*>(o)) : nullptr;
}

DisplayObject* DisplayObject::get_root() const { return get_stage(); }

void DisplayObject::markDisplayChanged() const {
    if (Stage* s = get_stage()) s->_displayChanged = true;
}

double DisplayObject::get_mouseX() {
    Transform2D inv;
    // A scale of 0 somewhere up the chain leaves no inverse, and the position is then reported as
    // 0.
    if (!concatenatedTransform().invert(inv)) return 0;
    double x, y;
    inv.apply(Stage::pointerX(), Stage::pointerY(), x, y);
    return x;
}

double DisplayObject::get_mouseY() {
    Transform2D inv;
    if (!concatenatedTransform().invert(inv)) return 0;
    double x, y;
    inv.apply(Stage::pointerX(), Stage::pointerY(), x, y);
    return y;
}

// ---- Geometry ----

Transform2D DisplayObject::localTransform() const {
    double rad = _rotation * M_PI / 180.0;
    double cs = _rotation == 0 ? 1 : std::cos(rad), sn = _rotation == 0 ? 0 : std::sin(rad);
    // Scales first, then rotates, then moves: with scaleX 2, rotation 90 and x = 10, the content
    // point (3, 0) lands at (10, 6) when y is 0.
    Transform2D t{_scaleX * cs, _scaleX * sn, -_scaleY * sn, _scaleY * cs, _x, _y};
    // The scroll offset has to come first because it is in content units: with a rectangle
    // starting at x = 20, content at 20 appears at the object's origin.
    if (_hasScrollRect) t = Transform2D::translation(-_srX, -_srY).then(t);
    return t;
}

Transform2D DisplayObject::concatenatedTransform() const {
    Transform2D t = localTransform();
    // Runs from the nearest parent outwards; the order matters because matrix products do not
    // commute.
    for (const DisplayObject* p = _parent; p; p = p->_parent) t = t.then(p->localTransform());
    return t;
}

Bounds DisplayObject::subtreeBounds(bool withStrokes) { return contentBounds(withStrokes); }

bool DisplayObject::toContentSpace(double px, double py, double& cx, double& cy) const {
    Transform2D inv;
    // On failure cx and cy stay unset, so callers must test the result before using them.
    if (!localTransform().invert(inv)) return false;
    inv.apply(px, py, cx, cy);
    if (_hasScrollRect)
        return cx >= _srX && cy >= _srY && cx < _srX + _srW && cy < _srY + _srH;
    return true;
}

// Takes a point already in content space, while mouseHit and objectsUnderPoint take one in the
// parent's space and convert it.
bool DisplayObject::shapeHit(double x, double y) { return _visible && contentHit(x, y); }

DisplayObject::MouseHit DisplayObject::mouseHit(double px, double py) {
    MouseHit r;
    double cx, cy;
    if (!_visible || !toContentSpace(px, py, cx, cy)) return r;
    r.hit = contentHit(cx, cy);
    return r;
}

void DisplayObject::objectsUnderPoint(double px, double py, Array* out) {
    double cx, cy;
    if (!_visible || !toContentSpace(px, py, cx, cy)) return;
    if (contentHit(cx, cy)) out->push(Dynamic(static_cast<Object*>(this)));
}

double DisplayObject::concatenatedAlpha() const {
    double a = _alpha;
    // Alphas multiply down the tree: 0.5 inside a parent of 0.5 gives 0.25.
    for (const DisplayObject* p = _parent; p; p = p->_parent) a *= p->_alpha;
    return a;
}

static Ref<Rectangle> toRectangle(const Bounds& b) {
    if (b.empty()) return make<Rectangle>();
    return make<Rectangle>(b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY);
}

static Ref<Rectangle> boundsIn(DisplayObject* self, DisplayObject* space, bool strokes) {
    if (!space) space = self;
    Bounds b = self->subtreeBounds(strokes);
    if (space == self) return toRectangle(b);
    Transform2D inv;
    if (!space->concatenatedTransform().invert(inv)) return make<Rectangle>();
    // Goes from this object's space to global and back down into the target's. The result is the
    // upright box around the transformed one, so rotation can make it larger than the content.
    return toRectangle(b.transformed(self->concatenatedTransform().then(inv)));
}

Ref<Rectangle> DisplayObject::getBounds(DisplayObject* space) { return boundsIn(this, space, true); }
Ref<Rectangle> DisplayObject::getRect(DisplayObject* space) { return boundsIn(this, space, false); }

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) {
    if (!shapeFlag) {
        // The box test uses global axes: a square of side 100 turned by 45 degrees gets a box
        // about 141 wide, whose corners hit although the shape is not there.
        Bounds b = subtreeBounds(true).transformed(concatenatedTransform());
        return b.contains(x, y);
    }
    Transform2D inv;
    if (!concatenatedTransform().invert(inv)) return false;
    double cx, cy;
    inv.apply(x, y, cx, cy);
    return shapeHit(cx, cy);
}

Ref<Point> DisplayObject::localToGlobal(Point* p) {
    if (!p) throwFault(Fault::NullObjectReference);
    double x, y;
    concatenatedTransform().apply(p->x, p->y, x, y);
    return make<Point>(x, y);
}

Ref<Point> DisplayObject::globalToLocal(Point* p) {
    if (!p) throwFault(Fault::NullObjectReference);
    Transform2D inv;
    if (!concatenatedTransform().invert(inv)) return make<Point>(0, 0);
    double x, y;
    inv.apply(p->x, p->y, x, y);
    return make<Point>(x, y);
}

// ---- Events ----

void DisplayObject::updateBroadcast(const String& type) {
    if (!BroadcastList::isBroadcastType(type)) return;
    // Capture and normal listeners are both asked, so removing one of several listeners keeps the
    // object on the list.
    if (hasListenersFor(type, false) || hasListenersFor(type, true)) BroadcastList::add(type, this);
    else BroadcastList::remove(type, this);
}

void DisplayObject::addEventListener(const String& type, const Ref<Function>& listener, bool useCapture,
                                     int priority, bool useWeakReference) {
    EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
    // Has to follow the base call, because it looks at the listeners that remain in effect.
    updateBroadcast(type);
}

void DisplayObject::removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture) {
    EventDispatcher::removeEventListener(type, listener, useCapture);
    updateBroadcast(type);
}

namespace {
// The ancestors of a dispatch, nearest first; small trees need no allocation.
class AncestorPath {
public:
    explicit AncestorPath(DisplayObject* target) {
        // The whole path is collected before a listener runs, so moving objects during the
        // dispatch does not alter its route.
        for (DisplayObject* p = target->get_parent(); p; p = p->get_parent()) push(p);
    }
    ~AncestorPath() {
        // Pairs with the retain in push, also when dispatchEvent returns early.
        for (size_t i = 0; i < _n; ++i) at(i)->release();
    }
    size_t size() const { return _n; }
    // Entries 0 to 15 sit in the inline array, and entry 16 is _more[0].
    DisplayObject* at(size_t i) const { return i < kInline ? _inline[i] : _more[i - kInline]; }

private:
    void push(DisplayObject* p) {
        p->retain();  // a listener may take an ancestor out of the tree
        if (_n < kInline) _inline[_n] = p;
        else _more.push_back(p);
        ++_n;
    }
    static constexpr size_t kInline = 16;
    DisplayObject* _inline[kInline];
    std::vector<DisplayObject*> _more;
    size_t _n = 0;
};
}  // namespace

bool DisplayObject::dispatchEvent(const Ref<Event>& event) {
    if (!event) return true;
    // A listener may drop the last other reference to this object, which is still used after the
    // call.
    KeepAlive self(this);
    // Clears an earlier stop, so the same event object can be dispatched again.
    event->resetPropagation();
    event->target = this;
    if (!_parent) {
        event->eventPhase = Event::AT_TARGET;
        invokeListeners(event.get(), false);
        return !event->isDefaultPrevented();
    }
    AncestorPath path(this);
    const String& type = event->type;
    event->eventPhase = Event::CAPTURING_PHASE;
    // The path is stored nearest first, so capture reads it backwards: three ancestors are visited
    // as 2, 1, 0. Decrementing inside the test lets the unsigned index end cleanly at 0.
    for (size_t i = path.size(); i-- > 0;) {
        DisplayObject* a = path.at(i);
        if (a->hasListenersFor(type, true)) a->invokeListeners(event.get(), true);
        if (event->propagationStopped()) return !event->isDefaultPrevented();
    }
    event->eventPhase = Event::AT_TARGET;
    // The target runs its non-capture listeners; its capture listeners are passed over here.
    invokeListeners(event.get(), false);
    if (event->propagationStopped() || !event->bubbles) return !event->isDefaultPrevented();
    event->eventPhase = Event::BUBBLING_PHASE;
    for (size_t i = 0; i < path.size(); ++i) {
        DisplayObject* a = path.at(i);
        if (a->hasListenersFor(type, false)) a->invokeListeners(event.get(), false);
        if (event->propagationStopped()) break;
    }
    // False tells the caller that a listener prevented the default action, whether or not
    // propagation was stopped.
    return !event->isDefaultPrevented();
}

bool DisplayObject::willTrigger(const String& type) {
    for (DisplayObject* o = this; o; o = o->_parent)
        if (o->hasEventListener(type)) return true;
    return false;
}

void DisplayObject::stageChanged(bool onStage) {
    // A new event per call, since dispatchEvent writes the target and phase into it.
    dispatchEvent(make<Event>(onStage ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE));
}

RT_REGISTER_CLASS(DisplayObject, "kit.display.DisplayObject", EventDispatcher) {
    RT_PROP_ONLY(x);
    RT_PROP_ONLY(y);
    RT_PROP_ONLY(scaleX);
    RT_PROP_ONLY(scaleY);
    RT_PROP_ONLY(rotation);
    RT_PROP_ONLY(width);
    RT_PROP_ONLY(height);
    RT_PROP_ONLY(alpha);
    RT_PROP_ONLY(visible);
    RT_PROP_ONLY(name);
    RT_PROP_ONLY(scrollRect);
    RT_PROP_ONLY(scale9Grid);
    RT_PROP_ONLY(filters);
    RT_PROP_ONLY(cacheAsBitmap);
    RT_PROP_ONLY_READONLY(parent);
    RT_PROP_ONLY_READONLY(stage);
    RT_PROP_ONLY_READONLY(root);
    RT_PROP_ONLY_READONLY(mouseX);
    RT_PROP_ONLY_READONLY(mouseY);
    RT_METHOD(getBounds);
    RT_METHOD(getRect);
    // When shapeFlag is left out, the bounding box is tested.
    RT_METHOD(hitTestPoint, {Dynamic(false)});
    RT_METHOD(localToGlobal);
    RT_METHOD(globalToLocal);
}

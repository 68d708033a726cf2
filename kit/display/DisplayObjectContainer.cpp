/*
 * Keeps the child list and the children's parent links in step, and answers bounds and hit
 * questions for the subtree. Adding and removing send events part-way through, and the listeners
 * may change the same list, so the mutators hold a reference to the child and check list or parent
 * again afterwards. A move from another container runs that container's whole removal first, then
 * the insertion here. Hit tests turn the point into each child's content space on the way down and
 * go from the top child to the bottom one, while collecting objects goes bottom to top.
 */
#include "kit/display/DisplayObjectContainer.h"
#include <algorithm>
#include "kit/display/Error.h"
#include "kit/display/KitState.h"
#include "kit/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Property.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"

DisplayObjectContainer::DisplayObjectContainer() = default;

// A child may outlive the container through a reference held elsewhere, so its plain back pointer
// has to be cleared here.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : _children) c->setParent(nullptr);
}

// max is inclusive. Callers pass size - 1 to reach an existing child, so an empty list rejects
// every index, and size when inserting, which allows appending.
void DisplayObjectContainer::checkIndex(int index, int max) const {
    if (index < 0 || index > max) RangeError::raise("The supplied index is out of bounds.", 2006);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    checkIndex(index, int(_children.size()) - 1);
    return _children[size_t(index)].get();
}

// removeChild and swapChildren rely on this to reject null and objects that are not children.
int DisplayObjectContainer::getChildIndex(DisplayObject* child) const {
    if (!child) throwFault(Fault::NullObjectReference);
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return int(i);
    ArgumentError::raise("The supplied DisplayObject must be a child of the caller.", 2025);
}

DisplayObject* DisplayObjectContainer::getChildByName(const String& name) const {
    for (auto& c : _children)
        if (c->get_name() == name) return c.get();
    return nullptr;
}

// Climbs the parent links from child, so the cost is the depth and not the size of the subtree.
// Null gives false.
bool DisplayObjectContainer::contains(DisplayObject* child) const {
    for (DisplayObject* o = child; o; o = o->get_parent())
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::set_tabChildren(bool v) {
    if (!assign(_tabChildren, v)) return;
    dispatchEvent(make<Event>(Event::TAB_CHILDREN_CHANGE, true, false));
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child) {
    if (!child) throwFault(Fault::NullObjectReference);
    int n = int(_children.size());
    // A child already here only moves, so the list does not grow: with three children it goes to
    // index 2, while a new child goes to index 3.
    return DisplayObjectContainer::addChildAt(child, child->get_parent() == this ? n - 1 : n);
}

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObject* child, int index) {
    KIT_ASSERT_MAIN_THREAD();
    if (!child) throwFault(Fault::NullObjectReference);
    // Adding an ancestor would close a loop in the parent links, and walks up the tree such as
    // contains would not end.
    if (child == this || (child->_isStage) ||
        (dynamic_cast<DisplayObjectContainer*>(child) &&
         static_cast<DisplayObjectContainer*>(child)->contains(this)))
        ArgumentError::raise("An object cannot be added as a child of itself or one of its children.", 2150);
    // The old container may hold the last reference, which its removeChild drops before the
    // insertion below.
    Ref<DisplayObject> keep(child);
    if (child->get_parent() == this) {
        // Already here: only its place changes.
        checkIndex(index, int(_children.size()) - 1);
        setChildIndex(child, index);
        return child;
    }
    checkIndex(index, int(_children.size()));
    if (DisplayObjectContainer* old = child->get_parent()) old->removeChild(child);
    // A listener of "removed" may have filled this container meanwhile.
    index = std::min(index, int(_children.size()));
    _children.insert(_children.begin() + index, keep);
    // The parent link must be set before "added" is sent, since the event bubbles along the
    // parents.
    child->setParent(this);
    markDisplayChanged();
    child->dispatchEvent(make<Event>(Event::ADDED, true, false));
    // A listener of "added" may have taken the child away again; then it must not be told that it
    // is on the stage through this container.
    if (get_stage() && child->get_parent() == this) child->stageChanged(true);
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    // The container's own operation, as addChild's: a subclass that refuses the indexed
    // form (the components that hold elements) still moves raw children through these.
    return DisplayObjectContainer::removeChildAt(getChildIndex(child));
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    KIT_ASSERT_MAIN_THREAD();
    checkIndex(index, int(_children.size()) - 1);
    Ref<DisplayObject> child = _children[size_t(index)];
    // Sent while the child is still linked, so that the event can bubble through this container
    // and its ancestors.
    child->dispatchEvent(make<Event>(Event::REMOVED, true, false));
    Stage* stage = get_stage();
    if (stage) {
        stage->childLeavingStage(child.get());
        child->stageChanged(false);
    }
    // Listeners may have moved the child meanwhile.
    auto it = std::find(_children.begin(), _children.end(), child);
    // When a listener has already removed the child or moved it elsewhere, its parent link belongs
    // to that change and is left alone.
    if (it != _children.end()) {
        _children.erase(it);
        child->setParent(nullptr);
        markDisplayChanged();
    }
    return child;
}

// index is the final position, as the child is taken out before it is put back: moving A to 2 in A
// B C D leaves B C D, then B C A D. No events are sent.
void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    KIT_ASSERT_MAIN_THREAD();
    int cur = getChildIndex(child);
    checkIndex(index, int(_children.size()) - 1);
    if (cur == index) return;
    Ref<DisplayObject> keep = _children[size_t(cur)];
    _children.erase(_children.begin() + cur);
    _children.insert(_children.begin() + index, keep);
    markDisplayChanged();
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int i1, int i2) {
    KIT_ASSERT_MAIN_THREAD();
    int last = int(_children.size()) - 1;
    // Both indices are checked before anything moves, so a bad one leaves the order untouched.
    checkIndex(i1, last);
    checkIndex(i2, last);
    if (i1 == i2) return;
    std::swap(_children[size_t(i1)], _children[size_t(i2)]);
    markDisplayChanged();
}

void DisplayObjectContainer::stageChanged(bool onStage) {
    DisplayObject::stageChanged(onStage);
    std::vector<Ref<DisplayObject>> kids = _children;  // listeners may change the list
    // The copied references keep the children alive during the walk, and a child that has changed
    // parent is skipped.
    for (auto& c : kids)
        if (c->get_parent() == this) c->stageChanged(onStage);
}

// ---- Geometry and hit testing ----

Bounds DisplayObjectContainer::subtreeBounds(bool withStrokes) {
    Bounds b = contentBounds(withStrokes);
    for (auto& c : _children) {
        Ref<Rectangle> sr = c->get_scrollRect();
        Bounds cb;
        // A clipped child counts with its whole scroll rectangle, however much or little it holds.
        // At x 10 with a rectangle from 5 to 25, localTransform takes off the 5 and the child
        // covers 10 to 30.
        if (sr) {
            cb.add(sr->x, sr->y);
            cb.add(sr->x + sr->width, sr->y + sr->height);
        } else {
            cb = c->subtreeBounds(withStrokes);
        }
        b.add(cb.transformed(c->localTransform()));
    }
    return b;
}

// Looks only at what is drawn; the mouse settings play no part.
bool DisplayObjectContainer::shapeHit(double x, double y) {
    if (!get_visible()) return false;
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        double cx, cy;
        if ((*it)->toContentSpace(x, y, cx, cy) && (*it)->shapeHit(cx, cy)) return true;
    }
    return contentHit(x, y);
}

DisplayObject::MouseHit DisplayObjectContainer::mouseHitContent(double cx, double cy) {
    MouseHit r;
    if (!_mouseChildren) {
        // The container takes every hit of its subtree, or lets all of it through.
        if (_mouseEnabled && shapeHit(cx, cy)) {
            r.hit = true;
            r.target = this;
        }
        return r;
    }
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        MouseHit c = (*it)->mouseHit(cx, cy);
        if (!c.hit) continue;
        // A hit with a target is settled further down and passes up unchanged.
        if (c.target) return c;
        // Plain drawn content (a shape) belongs to the container that holds it.
        if (_mouseEnabled) {
            r.hit = true;
            r.target = this;
            return r;
        }
    }
    // Own graphics lie below the children.
    if (_mouseEnabled && contentHit(cx, cy)) {
        r.hit = true;
        r.target = this;
    }
    return r;
}

DisplayObject::MouseHit DisplayObjectContainer::mouseHit(double px, double py) {
    double cx, cy;
    if (!get_visible() || !toContentSpace(px, py, cx, cy)) return MouseHit();
    return mouseHitContent(cx, cy);
}

void DisplayObjectContainer::objectsUnderPoint(double px, double py, Array* out) {
    double cx, cy;
    if (!get_visible() || !toContentSpace(px, py, cx, cy)) return;
    // Added before the children to keep the bottom to top order; a miss on the own content does
    // not stop the search below.
    if (contentHit(cx, cy)) out->push(Dynamic(static_cast<Object*>(this)));
    for (auto& c : _children) c->objectsUnderPoint(cx, cy, out);
}

Ref<Array> DisplayObjectContainer::getObjectsUnderPoint(Point* p) {
    if (!p) throwFault(Fault::NullObjectReference);
    auto out = make<Array>();
    Transform2D inv;
    // A transform that cannot be inverted, such as one with scale 0, gives an empty list.
    if (!concatenatedTransform().invert(inv)) return out;
    double cx, cy;
    inv.apply(p->x, p->y, cx, cy);
    // Starts at the children, so the container's own graphics are not listed.
    for (auto& c : _children) c->objectsUnderPoint(cx, cy, out.get());
    return out;
}

RT_REGISTER_CLASS(DisplayObjectContainer, "kit.display.DisplayObjectContainer", InteractiveObject) {
    RT_PROP_ONLY_READONLY(numChildren);
    RT_PROP_ONLY(mouseChildren);
    RT_PROP_ONLY(tabChildren);
    RT_METHOD(getChildAt);
    RT_METHOD(getObjectsUnderPoint);
    RT_METHOD(getChildIndex);
    RT_METHOD(getChildByName);
    RT_METHOD(contains);
    RT_METHOD(addChild);
    RT_METHOD(addChildAt);
    RT_METHOD(removeChild);
    RT_METHOD(removeChildAt);
    RT_METHOD(setChildIndex);
    RT_METHOD(swapChildren);
    RT_METHOD(swapChildrenAt);
}

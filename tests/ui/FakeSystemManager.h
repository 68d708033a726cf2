/*
 * Splits one display child list into three consecutive layers using nothing but a count per layer.
 * A layer's first child index is the sum of the counts before it, and FakeLayer translates between
 * positions in the layer and positions in the manager's list. Every add, move or remove has to
 * change the child list and the counts together, or all later layers shift. Calls on the manager
 * as a whole are passed to a layer wherever they would change a count.
 */
#pragma once
// A small system manager for the manager tests. Its display children are the ordinary
// content, then the pop-up layer, then the tool-tip layer; each layer is an IContainer
// view over its range. Removing an element from a layer reports "removeFromSystemManager"
// on it while it is still a child, as a system manager does.
#include "kit/display/Stage.h"
#include "runtime/Containers.h"
#include "runtime/Exception.h"
#include "ui/core/IContainer.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/UIComponent.h"
#include "ui/managers/ISystemManager.h"

class FakeSystemManager;

// Holds no elements itself; each call reads the owner's children and counts afresh, so a view
// cannot go stale.
class FakeLayer : public Object, public IContainer {
public:
    FakeLayer(FakeSystemManager* owner, int layer) : _owner(owner), _layer(layer) {}
    int get_numElements() override;
    ElementRef getElementAt(int index) override;
    ElementRef addElement(const ElementRef& element) override;
    ElementRef addElementAt(const ElementRef& element, int index) override;
    ElementRef removeElement(IVisualElement* element) override;
    ElementRef removeElementAt(int index) override;
    int getElementIndex(IVisualElement* element) override;
    void setElementIndex(IVisualElement* element, int index) override;
    int lower();

private:
    // A plain pointer, because the owner holds counted references to its views and a counted one
    // back would form a cycle.
    FakeSystemManager* _owner;  // the owner outlives its views
    int _layer;
};

class FakeSystemManager : public UIComponent, public ISystemManager, public IContainer {
public:
    // The order is the stacking order and also the order in which lower() adds up counts;
    // LayerCount must stay last because it sizes the arrays.
    enum { Content, PopUps, ToolTips, LayerCount };

    FakeSystemManager(double width = 400, double height = 300) {
        set_width(width);
        set_height(height);
    }
    // ---- ISystemManager ----
    IContainer* get_toolTipContainer() override { return view(ToolTips); }
    IContainer* get_cursorContainer() override { return nullptr; }
    IContainer* get_popUpContainer() override { return view(PopUps); }
    Stage* get_stage() const override { return DisplayObject::get_stage(); }

    // ---- The whole list, as a Group offers it ----
    int get_numElements() override { return get_numChildren(); }
    ElementRef getElementAt(int index) override { return dynamic_cast<IVisualElement*>(getChildAt(index)); }
    ElementRef addElement(const ElementRef& element) override { return view(Content)->addElement(element); }
    ElementRef addElementAt(const ElementRef& element, int index) override {
        // Content starts at child 0, so an index within the content layer is the same number in
        // the whole list.
        return view(Content)->addElementAt(element, index);
    }
    // Finds the layer whose range holds the element and lets it do the removal, so the right count
    // drops. With counts 2, 1, 1, index 2 falls in the pop-up range. An element that is no child
    // has index -1, matches no range and is simply returned.
    ElementRef removeElement(IVisualElement* element) override {
        int index = getElementIndex(element);
        for (int l = 0; l < LayerCount; ++l) {
            if (index >= view(l)->lower() && index < view(l)->lower() + counts[l]) return view(l)->removeElement(element);
        }
        return element;
    }
    ElementRef removeElementAt(int index) override { return removeElement(getElementAt(index).get()); }
    int getElementIndex(IVisualElement* element) override {
        auto* d = dynamic_cast<DisplayObject*>(element);
        return d && d->get_parent() == this ? getChildIndex(d) : -1;
    }
    void setElementIndex(IVisualElement* element, int index) override {
        setChildIndex(dynamic_cast<DisplayObject*>(element), index);
    }

    // ---- Test helpers ----
    // On the stage and the most recent system manager of the framework.
    void install(Stage* stage) {
        // Joins the stage first, so the manager already has a stage when it appears in the list.
        stage->addChild(this);
        KivGlobals::get__systemManagers()->push(Dynamic(static_cast<Object*>(this)));
    }
    void unregister() {
        Ref<VectorObject> list = KivGlobals::get__systemManagers();
        auto& items = list->items;
        // Runs from the back so that erasing an entry does not shift those still to be visited;
        // repeated registrations are all removed.
        for (size_t i = items.size(); i-- > 0;)
            if (items[i].asObject() == static_cast<Object*>(this)) items.erase(items.begin() + long(i));
    }
    void uninstall() {
        unregister();
        if (DisplayObjectContainer* p = get_parent()) p->removeChild(this);
    }
    // The display objects of one layer, bottom to top.
    std::vector<DisplayObject*> layer(int l) {
        std::vector<DisplayObject*> out;
        for (int i = 0; i < counts[l]; ++i) out.push_back(getChildAt(view(l)->lower() + i));
        return out;
    }

    // Views are made on first use and then kept, so a layer has one identity and the returned
    // pointer stays valid as long as the manager keeps it.
    FakeLayer* view(int l) {
        if (!views[l]) views[l] = make<FakeLayer>(this, l);
        return views[l].get();
    }
    // Children must come and go through the layers; a direct addChild or removeChild would leave
    // these counts out of step.
    int counts[LayerCount] = {0, 0, 0};
    Ref<FakeLayer> views[LayerCount];
    int removalReports = 0;
};

// With counts 2, 1, 1 the layers start at 0, 2 and 3.
inline int FakeLayer::lower() {
    int n = 0;
    for (int l = 0; l < _layer; ++l) n += _owner->counts[l];
    return n;
}

inline int FakeLayer::get_numElements() { return _owner->counts[_layer]; }

inline ElementRef FakeLayer::getElementAt(int index) {
    return dynamic_cast<IVisualElement*>(_owner->getChildAt(lower() + index));
}

inline ElementRef FakeLayer::addElement(const ElementRef& element) {
    // Both bounds matter: an element of an earlier layer gives a negative index, and one of a
    // later layer gives an index at or past the count. An element already here goes to the last
    // place, n - 1, because the layer does not grow.
    bool here = getElementIndex(element.get()) >= 0 && getElementIndex(element.get()) < get_numElements();
    return addElementAt(element, here ? get_numElements() - 1 : get_numElements());
}

inline ElementRef FakeLayer::addElementAt(const ElementRef& element, int index) {
    auto* d = dynamic_cast<DisplayObject*>(element.object());
    if (!d) throwFault(Fault::NullObjectReference);
    if (d->get_parent() == _owner) {
        // A move inside the manager: no removal report, as the real layers do.
        int from = _owner->getChildIndex(d);
        // Finds the layer that holds the child now and takes it out of that count. With counts 2,
        // 1, 0 and from = 2, content ends at 2 and is passed over, so the pop-up layer matches.
        for (int l = 0, start = 0; l < FakeSystemManager::LayerCount; start += _owner->counts[l], ++l) {
            if (from < start + _owner->counts[l]) {
                --_owner->counts[l];
                break;
            }
        }
        ++_owner->counts[_layer];
        // The counts are already updated, so lower() gives the start after the move. Appending a
        // content child to the pop-ups turns 2, 1, 0 into 1, 2, 0, and 1 + 1 = 2 is the last of
        // three children.
        _owner->setChildIndex(d, lower() + index);
    } else {
        ++_owner->counts[_layer];
        _owner->addChildAt(d, lower() + index);
    }
    element->ownerChanged(this);
    return element;
}

inline ElementRef FakeLayer::removeElement(IVisualElement* element) {
    // Keeps the element alive past removeChild, which may drop the last other reference, so that
    // it can still be told and returned.
    ElementRef held(element);
    int j = getElementIndex(element);
    if (j >= 0 && j < get_numElements()) {
        auto* d = dynamic_cast<DisplayObject*>(element);
        // The count drops only after the child has left, so a listener to the event still finds
        // the element inside its layer.
        ++_owner->removalReports;
        d->dispatchEvent(make<Event>("removeFromSystemManager"));
        _owner->removeChild(d);
        --_owner->counts[_layer];
    }
    element->ownerChanged(nullptr);
    return held;
}

inline ElementRef FakeLayer::removeElementAt(int index) {
    if (index < 0 || index >= get_numElements()) return nullptr;
    return removeElement(getElementAt(index).get());
}

// Returns a position relative to this layer for any child of the manager, even one in another
// layer, so callers must check it against 0 and the count.
inline int FakeLayer::getElementIndex(IVisualElement* element) {
    auto* d = dynamic_cast<DisplayObject*>(element);
    if (!d || d->get_parent() != _owner) return -1;
    return _owner->getChildIndex(d) - lower();
}

inline void FakeLayer::setElementIndex(IVisualElement* element, int index) {
    _owner->setChildIndex(dynamic_cast<DisplayObject*>(element), lower() + index);
}

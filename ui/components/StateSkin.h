#pragma once
// A skin that is not a display object: it holds a list of visual elements, size hints and
// a view-state machine, and puts its elements straight into its host's display list while
// a host is attached (in list order; they leave last first).
#include <cmath>
#include "kit/events/EventDispatcher.h"
#include "ui/core/IContainer.h"
#include "ui/core/ISkin.h"
#include "ui/core/IStateClient.h"
#include "ui/core/IVisualElement.h"
#include "ui/core/StateClientHelper.h"

class StateSkin : public EventDispatcher, public virtual IContainer, public virtual IStateClient,
                  public virtual ISkin {
    RT_CLASS(StateSkin)
public:
    StateSkin();

    // Size hints read by name by a host that measures itself with this skin.
    double maxWidth = 10000;
    double minWidth = 0;
    double maxHeight = 10000;
    double minHeight = 0;
    double width = NAN;
    double height = NAN;
    double x = 0;
    double y = 0;
    double percentWidth = NAN;
    double percentHeight = NAN;

    Ref<StateClientHelper> stateClientHelper;
    Ref<Array> get_states() override { return stateClientHelper->get_states(); }
    Ref<Array> set_states(const Ref<Array>& value) override;
    String get_currentState() override { return stateClientHelper->get_currentState(); }
    // Commits at once while a host is attached; otherwise the host's arrival commits it.
    String set_currentState(const String& value) override;
    bool hasState(const String& stateName) override { return stateClientHelper->hasState(stateName); }
    void commitCurrentState() {}
    bool initialized = false;
    void createChildren() {}

    Ref<UIComponent> get_hostComponent() override { return _hostComponent.lock(); }
    // The elements leave the old host (last first) and enter the new one (in order).
    UIComponent* set_hostComponent(UIComponent* value) override;

    // The list itself, not a copy.
    Ref<Array> getElementsContent() { return _elementsContent; }
    // A copy of the list is taken; with a host the old elements leave and the new enter.
    Ref<Array> set_elementsContent(const Ref<Array>& value);

    int get_numElements() override { return _elementsContent->length(); }
    ElementRef getElementAt(int index) override;
    // RangeError "索引:"<index>"超出可视元素索引范围" outside 0 .. length - 1 (length when adding).
    void checkForRangeError(int index, bool addingElement = false);
    ElementRef addElement(const ElementRef& element) override;
    // An element already here only moves; one owned by another container leaves it first.
    ElementRef addElementAt(const ElementRef& element, int index) override;
    // The removed element, held for the caller: the skin may have been its only owner.
    ElementRef removeElement(IVisualElement* element) override;
    ElementRef removeElementAt(int index) override;
    int getElementIndex(IVisualElement* element) override;
    // A move: no "elementRemove"/"elementAdd" events.
    void setElementIndex(IVisualElement* element, int index) override;
    // The host-side effects of one element.
    void elementAdded(IVisualElement* element, int index, bool notifyListeners = true);
    void elementRemoved(IVisualElement* element, int index, bool notifyListeners = true);

    // Reflection of the back link.
    Ref<UIComponent> get__hostComponent() const { return _hostComponent.lock(); }
    void set__hostComponent(UIComponent* value) { _hostComponent.reset(value); }

private:
    // The host owns its skin: a back link.
    WeakRef<UIComponent> _hostComponent;
    Ref<Array> _elementsContent = make<Array>();

    ElementRef elementAtUnchecked(int index) const;
};

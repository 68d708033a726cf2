#pragma once
// Root of a component tree on the stage. One element list cut by four markers into the
// ordinary content, then the pop-up, tool-tip and cursor layers; each upper layer is
// offered as a SystemContainer view. The manager follows the stage size, registers itself
// with the framework while on a stage, and replaces the non-cancelable key-down,
// mouse-down and mouse-wheel events passing through it by cancelable copies.
#include "ui/components/Group.h"
#include "ui/managers/ISystemManager.h"
#include "ui/managers/SystemContainer.h"

class SystemManager : public Group, public ISystemManager {
    RT_CLASS(SystemManager)
public:
    SystemManager();

    // ---- Stage ----
    // The added-to-stage handler (the name is historical).
    void onRightMouseClick(Event* event);
    void onRemoveFromStage(Event* event);
    // Takes the stage size through the base setters, past the guards below.
    void onResize(Event* event);
    // Listeners through the manager default to weak references.
    void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = true) override;
    // Capture handlers: cancelable copies of events nobody can cancel.
    void mouseEventHandler(Event* event);
    void keyDownHandler(Event* event);

    // ---- Size and position ----
    RT_PROPERTY(bool, autoResize, true);
    // While autoResize is on these change nothing (y is not guarded).
    void set_x(double value) override;
    void set_width(double value) override;
    void set_height(double value) override;
    void set_scaleX(double value);
    void set_scaleY(double value);
    void setActualSize(double w, double h) override;
    void setLayoutBoundsPosition(double x, double y) override;
    void setLayoutBoundsSize(double layoutWidth, double layoutHeight) override;
    // Only a BasicLayout is taken; anything else is ignored.
    LayoutBase* set_layout(LayoutBase* value) override;

    // ---- Layer views, made on first read ----
    SystemContainer* get_popUpContainer() override;
    SystemContainer* get_toolTipContainer() override;
    SystemContainer* get_cursorContainer() override;
    Stage* get_stage() const override { return DisplayObject::get_stage(); }

    // ---- Markers; each setter moves the higher markers by the same amount ----
    RT_PROPERTY(int, noTopMostIndex, 0);
    RT_PROPERTY(int, topMostIndex, 0);
    RT_PROPERTY(int, toolTipIndex, 0);
    RT_PROPERTY(int, cursorIndex, 0);

    // ---- Element operations on the whole list, keeping the markers ----
    // At the top of the ordinary layer.
    ElementRef addElement(const ElementRef& element) override;
    // index is an index of the whole list; at a marker the element joins the layer below.
    ElementRef addElementAt(const ElementRef& element, int index) override;
    ElementRef removeElementAt(int index) override;
    // The ordinary layer only.
    void removeAllElements() override;
    // Pop-ups, tool tips and cursors, and what lies inside them, are not contained.
    bool containsElement(IVisualElement* element) override;
    // Every removal: "removeFromSystemManager" on the element when notifying.
    void elementRemoved(IVisualElement* element, int index, bool notifyListeners = true) override;

    // ---- Primitives of the layer views; the markers are left to the caller ----
    int get_raw_numElements();
    ElementRef raw_getElementAt(int index);
    ElementRef raw_addElement(const ElementRef& element);
    // Corrects the markers for an element that leaves its present index first.
    ElementRef raw_addElementAt(const ElementRef& element, int index);
    ElementRef raw_removeElement(IVisualElement* element);
    ElementRef raw_removeElementAt(int index);
    void raw_removeAllElements();
    int raw_getElementIndex(IVisualElement* element);
    void raw_setElementIndex(IVisualElement* element, int index);
    void raw_swapElements(IVisualElement* element1, IVisualElement* element2);
    void raw_swapElementsAt(int index1, int index2);
    bool raw_containsElement(IVisualElement* element);

private:
    friend class SystemContainer;
    Ref<SystemContainer> _popUpContainer;
    Ref<SystemContainer> _toolTipContainer;
    Ref<SystemContainer> _cursorContainer;

    // The markers after an element left index c, or before one is inserted at index i.
    void leaveAt(int index);
    void enterAt(int index);
    // The element's index when it is in this manager's list already, else -1.
    int listedIndex(IVisualElement* element);
    void addStageListeners(Stage* stage);
    void removeStageListeners(Stage* stage);
};

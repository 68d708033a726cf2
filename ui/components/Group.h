#pragma once
// The plain container of visual elements: an ordered element list shown as the display
// children, laid out by the container's layout. Every change of the content goes through
// the element operations; the kit's own child operations are refused with an error that
// names the one to use. Subclasses hear of every change through elementAdded and
// elementRemoved. While mouse listeners are registered the group can draw an invisible
// background so that its transparent area catches the mouse.
#include "ui/components/supportClasses/GroupBase.h"
#include "ui/core/IVisualElementContainer.h"

class Group : public GroupBase, public virtual IVisualElementContainer {
    RT_CLASS(Group)
public:
    Group();

    // ---- Fields (reflection order) ----
    // Counted mouse-listener registrations; may go below 0 (see addEventListener).
    int mouseEventReferenceCount = 0;
    bool createChildrenCalled = false;

    static String errorStr;

    // ---- Element access ----
    int get_numElements() override;
    // Range-checked.
    ElementRef getElementAt(int index) override;
    int getElementIndex(IVisualElement* element) override;
    bool containsElement(IVisualElement* element) override { return GroupBase::containsElement(element); }
    // The list itself, not a copy.
    Ref<Array> getElementsContent() { return _elementsContent; }

    // ---- Element changes ----
    // An element that is a child already moves to the end.
    virtual ElementRef addElement(const ElementRef& element) override;
    // The element leaves its old container first; index may be numElements (append).
    virtual ElementRef addElementAt(const ElementRef& element, int index) override;
    // The answer keeps the element alive when the group was its only owner.
    virtual ElementRef removeElement(IVisualElement* element) override;
    virtual ElementRef removeElementAt(int index) override;
    // Last element first.
    virtual void removeAllElements() override;
    // A move: no "elementRemove"/"elementAdd" events.
    void setElementIndex(IVisualElement* element, int index) override;
    void swapElements(IVisualElement* element1, IVisualElement* element2) override;
    void swapElementsAt(int index1, int index2) override;
    // Before createChildren the array is kept as given and applied later; after it a copy
    // is applied at once.
    Ref<Array> set_elementsContent(const Ref<Array>& value);
    void setElementsContent(const Ref<Array>& value);
    // RangeError "索引:"<index>"超出可视元素索引范围" outside 0 .. length - 1 (length when adding).
    void checkForRangeError(int index, bool addingElement = false);

    // ---- Hooks of every change ----
    // Puts a display element at its index of the display list; "elementAdd" when notifying.
    virtual void elementAdded(IVisualElement* element, int index, bool notifyListeners = true);
    // "elementRemove" when notifying, then the display child goes.
    virtual void elementRemoved(IVisualElement* element, int index, bool notifyListeners = true);

    // ---- Transparent mouse background ----
    // get_hasMouseListeners is not a member of the contract (the property is written
    // only); reflection reads it.
    RT_PROPERTY(bool, hasMouseListeners, false);
    RT_PROPERTY(bool, mouseEnabledWhereTransparent, true);
    // Fills the group's area (or its visible window) with fully transparent white, in tiles
    // of at most 4096 pixels, while it has mouse listeners.
    virtual void drawBackground();

    // ---- Overrides ----
    // Counts registrations of the mouse and drag types.
    void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    // Counts removals of the mouse types only.
    void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) override;
    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    // Refused: the element operations replace them.
    DisplayObject* addChild(DisplayObject* child) override;
    DisplayObject* addChildAt(DisplayObject* child, int index) override;
    Ref<DisplayObject> removeChild(DisplayObject* child) override;
    Ref<DisplayObject> removeChildAt(int index) override;
    void setChildIndex(DisplayObject* child, int index) override;
    void swapChildren(DisplayObject* child1, DisplayObject* child2) override;
    void swapChildrenAt(int index1, int index2) override;

protected:
    ElementRef elementAtUnchecked(int index) const;
    void insertElement(IVisualElement* element, int index);
    void eraseElement(int index);

private:
    // An element list was assigned before createChildren and waits to be applied.
    bool elementsContentChanged = false;
    // The elements in order, held by the group; index = element index.
    Ref<Array> _elementsContent;
};

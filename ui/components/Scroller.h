#pragma once
// Shows one scrollable element, its viewport, with a horizontal and a vertical scroll bar.
// The scroller keeps a content group of its own, puts the viewport in at index 0 (clipped)
// and the bars its skin supplies after it, and lets a ScrollerLayout size and place them
// from its policies, its minimum inset and its measured-size flag. A wheel turn that no bar
// took scrolls the viewport by whole navigation steps. As an element container it shows
// the viewport as its only element and refuses every change of its elements.
#include "ui/components/Group.h"
#include "ui/components/HScrollBar.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/components/VScrollBar.h"
#include "ui/core/IVisualElementContainer.h"

class IViewport;
class MouseEvent;

class Scroller : public SkinnableComponent, public virtual IVisualElementContainer {
    RT_CLASS(Scroller)
public:
    Scroller();

    // ---- Fields (reflection order) ----
    LayoutBase* get_layout() const { return _layout.get(); }
    LayoutBase* set_layout(LayoutBase* value);
    Ref<Group> contentGroup;

    // ---- Passes ----
    void createChildren() override;
    // The content group's preferred size.
    void measure() override;
    // The content group takes the whole size.
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    Dynamic get_hostComponentKey() override;

    // ---- Policies ----
    // Any policy text is kept; the layout reads "on", "auto" and takes the rest as off.
    RT_PROPERTY(String, verticalScrollPolicy, "auto");
    RT_PROPERTY(String, horizontalScrollPolicy, "auto");
    // A size pass and a display-list pass of the content group.
    void invalidateSkin();

    // ---- Skin parts ----
    Ref<HScrollBar> horizontalScrollBar;
    Ref<VScrollBar> verticalScrollBar;

    // ---- Viewport ----
    IViewport* get_viewport() const;
    // The old viewport is uninstalled, the new one installed; "viewportChanged". The
    // scroller's own content group or an ancestor of the scroller is refused with the
    // kit's error and changes nothing.
    IViewport* set_viewport(IViewport* value);
    // Copied into both bars.
    RT_PROPERTY(bool, useMouseWheelDelta, true);
    // With a skin the viewport enters the content group, clipped; the bars take it in any case.
    void installViewport();
    void uninstallViewport();
    RT_PROPERTY(double, minViewportInset, 0);
    RT_PROPERTY(bool, measuredSizeIncludesScrollBars, true);
    // A new content size of the viewport may bring or take a bar.
    void viewport_propertyChangeHandler(Event* event);

    // ---- Element container: the viewport alone, read only ----
    int get_numElements() override;
    // RangeError "索引:"<index>"超出可视元素索引范围" unless a viewport is there and index is 0.
    void throwRangeError(int index);
    ElementRef getElementAt(int index) override;
    int getElementIndex(IVisualElement* element) override;
    bool containsElement(IVisualElement* element) override;
    // Error "此方法在Scroller组件内不可用!".
    [[noreturn]] void throwNotSupportedError();
    virtual ElementRef addElement(const ElementRef& element) override;
    ElementRef addElementAt(const ElementRef& element, int index) override;
    ElementRef removeElement(IVisualElement* element) override;
    ElementRef removeElementAt(int index) override;
    void removeAllElements() override;
    void setElementIndex(IVisualElement* element, int index) override;
    void swapElements(IVisualElement* element1, IVisualElement* element2) override;
    void swapElementsAt(int index1, int index2) override;

    // ---- Skin ----
    void attachSkin(const Dynamic& skin) override;
    void detachSkin(const Dynamic& skin) override;
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;

    // A turn that no bar prevented: whole steps of the vertical bar's axis, else the
    // horizontal one's, then prevented.
    void contentGroup_mouseWheelHandler(MouseEvent* event);

private:
    // Given to the content group; a ScrollerLayout made once when none was set.
    Ref<LayoutBase> _layout;
    // An element that implements IViewport.
    Ref<Object> _viewport;

    bool isViewport(IVisualElement* element) const;
};

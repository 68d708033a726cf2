#pragma once
// Base of every container of visual elements. The container does not place its elements:
// its size pass and display-list pass go to its layout (a BasicLayout unless somebody set
// another), which also keeps the viewport's clipping flag and scroll positions. Until a
// layout is set those are kept in a loose object and handed to the first layout.
// The element list belongs to subclasses; the base answers as a container without one.
#include "runtime/Containers.h"
#include "ui/core/IViewport.h"
#include "ui/core/UIComponent.h"
#include "ui/layouts/supportClasses/LayoutBase.h"

class GroupBase : public UIComponent, public virtual IViewport {
    RT_CLASS(GroupBase)
public:
    GroupBase();

    // ---- Layout ----
    virtual LayoutBase* get_layout();
    // The old layout is detached (target null, listener removed) before the new one is
    // attached; then "layoutChanged".
    virtual LayoutBase* set_layout(LayoutBase* value);

    // ---- Elements (none in the base) ----
    virtual int get_numElements() { return -1; }
    virtual ElementRef getElementAt(int index) { return nullptr; }
    virtual int getElementIndex(IVisualElement* element) { return -1; }
    virtual bool containsElement(IVisualElement* element);
    // Indices of the display children in view (all of them without a scroll rectangle).
    virtual Ref<VectorInt> getElementIndicesInView();
    virtual void setVirtualElementIndicesInView(int startIndex, int endIndex) {}
    virtual ElementRef getVirtualElementAt(int index) { return getElementAt(index); }
    // How many of the indices below numElements have an element (through getElementAt)
    // whose includeInLayout is false. The base walks every index; containers whose
    // elements exist only in part visit only those.
    virtual int numElementsOutOfLayout();

    // ---- Content size, reported by the layout ----
    double get_contentWidth() override { return _contentWidth; }
    void setContentWidth(double width);
    double get_contentHeight() override { return _contentHeight; }
    void setContentHeight(double height);
    void setContentSize(double width, double height);
    // Passes the layout's scroll-position changes on as the container's own events.
    void redispatchLayoutEvent(Event* event);

    // ---- Viewport ----
    bool get_clipAndEnableScrolling() override;
    bool set_clipAndEnableScrolling(bool value) override;
    double getHorizontalScrollPositionDelta(int navigationUnit) override;
    double getVerticalScrollPositionDelta(int navigationUnit) override;
    double get_horizontalScrollPosition() override;
    double set_horizontalScrollPosition(double value) override;
    double get_verticalScrollPosition() override;
    double set_verticalScrollPosition(double value) override;

    // ---- Invalidation ----
    // Redraw or re-measure without asking the layout to work again.
    void invalidateDisplayListExceptLayout();
    void invalidateSizeExceptLayout();
    void invalidateSize() override;
    void invalidateDisplayList() override;

    // ---- Overridden passes and kit members ----
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    void childXYChanged() override;
    // "scrollRectChange" follows when somebody listens for it.
    void set_scrollRect(Rectangle* value);

protected:
    Ref<LayoutBase> _layout;
    bool layoutInvalidateDisplayListFlag = false;
    // Set by the first invalidateSize and never cleared.
    bool layoutInvalidateSizeFlag = false;

private:
    double _contentWidth = 0;
    double _contentHeight = 0;
    // clipAndEnableScrolling and the scroll positions while no layout is set.
    Ref<DynamicObject> _layoutProperties;

    Ref<DynamicObject> layoutProperties();
};

#pragma once
// Shows one scrollable element, its viewport, with a horizontal and a vertical scroll bar.
// The scroller keeps a content group of its own, puts the viewport in at index 0 (clipped)
// and the bars after it, and lets a ScrollerLayout size and place them from its policies,
// its minimum inset and its measured-size flag. Skins will supply the bars as skin parts;
// until then whoever builds the scroller sets the bar fields and adds the bars.
#include "ui/components/Group.h"

class IViewport;

class Scroller : public UIComponent {
    RT_CLASS(Scroller)
public:
    // ---- Fields (reflection order) ----
    // Given to the content group; a ScrollerLayout made once when none was set.
    Ref<LayoutBase> _layout;
    Ref<Group> contentGroup;
    Ref<UIComponent> horizontalScrollBar;
    Ref<UIComponent> verticalScrollBar;
    // An element that implements IViewport.
    Ref<Object> _viewport;

    // ---- Properties ----
    // Any policy text is kept; the layout reads "on", "auto" and takes the rest as off.
    RT_PROPERTY(String, verticalScrollPolicy, "auto");
    RT_PROPERTY(String, horizontalScrollPolicy, "auto");
    IViewport* get_viewport() const;
    // The old viewport leaves the content group, the new one enters it; "viewportChanged".
    IViewport* set_viewport(IViewport* value);
    RT_PROPERTY(double, minViewportInset, 0);
    RT_PROPERTY(bool, measuredSizeIncludesScrollBars, true);

    // ---- Passes ----
    void createChildren() override;
    // The content group's preferred size.
    void measure() override;
    // The content group takes the whole size.
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    void installViewport();
    void uninstallViewport();
    // A new content size of the viewport may bring or take a bar.
    void viewport_propertyChangeHandler(Event* event);

private:
    void invalidateContentGroup();
};

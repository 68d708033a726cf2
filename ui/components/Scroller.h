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
    String _verticalScrollPolicy = "auto";
    String _horizontalScrollPolicy = "auto";
    Ref<UIComponent> horizontalScrollBar;
    Ref<UIComponent> verticalScrollBar;
    // An element that implements IViewport.
    Ref<Object> _viewport;
    double _minViewportInset = 0;
    bool _measuredSizeIncludesScrollBars = true;

    // ---- Properties ----
    // Any policy text is kept; the layout reads "on", "auto" and takes the rest as off.
    const String& get_verticalScrollPolicy() const { return _verticalScrollPolicy; }
    String set_verticalScrollPolicy(const String& value);
    const String& get_horizontalScrollPolicy() const { return _horizontalScrollPolicy; }
    String set_horizontalScrollPolicy(const String& value);
    IViewport* get_viewport() const;
    // The old viewport leaves the content group, the new one enters it; "viewportChanged".
    IViewport* set_viewport(IViewport* value);
    double get_minViewportInset() const { return _minViewportInset; }
    double set_minViewportInset(double value);
    bool get_measuredSizeIncludesScrollBars() const { return _measuredSizeIncludesScrollBars; }
    bool set_measuredSizeIncludesScrollBars(bool value);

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

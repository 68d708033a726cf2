#pragma once
// The layout of a scroller's content group: measures the scroller from its viewport, its
// bars and its minimum inset; on each pass decides from the scroll policies and the
// viewport's content size which bars show, sizes and places the viewport and the bars, and
// asks for a new size pass (at most twice in a row) when an automatic bar came or went.
// The scroller is the parent of the target; the layout keeps no bar state of its own.
#include "kit/geom/Point.h"
#include "ui/layouts/supportClasses/LayoutBase.h"

class IViewport;
class UIComponent;

class ScrollerLayout : public LayoutBase {
    RT_CLASS(ScrollerLayout)
public:
    // An automatic bar shows when the content exceeds the viewport by this much.
    static const double SDT;

    // ---- Fields (reflection order) ----
    // Display-list passes in a row that asked for a new size pass.
    int invalidationCount = 0;

    UI_PROPERTY(bool, useMinimalContentSize, false, Invalidate::DisplayList);

    // ---- The scroller and its bars ----
    // The target's parent when it is a scroller, else null. Needs a target.
    UIComponent* getScroller();
    // A bar counts as visible when it exists and is visible. The operations below need the
    // target's parent to be a scroller; the required sizes and the fits need their bar.
    bool get_hsbVisible();
    // Sets the bar's visible and its includeInLayout flag (without invalidating its parent).
    bool set_hsbVisible(bool value);
    bool get_vsbVisible();
    bool set_vsbVisible(bool value);
    virtual double hsbRequiredHeight();
    virtual double vsbRequiredWidth();
    // Whether the bar fits at its minimum length; a NaN comparison does not fit.
    bool hsbFits(double w, double h, bool includeVSB = true);
    bool vsbFits(double w, double h, bool includeHSB = true);

    // ---- Content size ----
    // The viewport's content size, or the extent of its elements with useMinimalContentSize;
    // NaN gives 0 x 0.
    Ref<Point> getLayoutContentSize(IViewport* viewport);
    Ref<Point> measureContentSize(GroupBase* viewport);

    // ---- Passes ----
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    UIComponent* requireScroller();
    UIComponent* bar(const char* name);
    UIComponent* requireBar(const char* name);
    bool barVisible(const char* name);
    bool setBarVisible(const char* name, bool value);
};

#pragma once
// A scroller skin for the layout tests: two unskinned scroll bars 15 thick with a minimum
// length of 30, hidden until the layout shows them, each painted in one plain colour over
// its whole size so that pictures show where the layout put it.
#include "ui/components/HScrollBar.h"
#include "ui/components/VScrollBar.h"
#include "ui/components/supportClasses/Skin.h"

class PaintedHScrollBar : public HScrollBar {
    RT_CLASS(PaintedHScrollBar)
public:
    PaintedHScrollBar();
    int fill = 0x0000FF;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};

class PaintedVScrollBar : public VScrollBar {
    RT_CLASS(PaintedVScrollBar)
public:
    PaintedVScrollBar();
    int fill = 0xFF0000;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};

class StandInScrollerSkin : public Skin {
    RT_CLASS(StandInScrollerSkin)
public:
    Ref<HScrollBar> horizontalScrollBar = make<PaintedHScrollBar>();
    Ref<VScrollBar> verticalScrollBar = make<PaintedVScrollBar>();
};

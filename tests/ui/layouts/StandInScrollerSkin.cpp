/*
 * Gives each bar its thickness, minimum length and hidden start in the constructor, then repaints
 * it at the size of every display-list update, after the base class has done its own. The
 * registrations at the end name the three classes for the runtime and list the skin's two bar
 * fields.
 */
#include "StandInScrollerSkin.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"

namespace {
void hidden(UIComponent* bar) {
    bar->set_visible(false);
    bar->setIncludeInLayoutQuietly(false);
}
void paint(UIComponent* bar, int fill, double w, double h) {
    Graphics* g = bar->get_graphics();
    // Without clearing, a bar that shrank would still show the larger rectangle of an earlier
    // pass.
    g->clear();
    g->beginFill(unsigned(fill));
    g->drawRect(0, 0, w, h);
    g->endFill();
}
}  // namespace

PaintedHScrollBar::PaintedHScrollBar() {
    set_height(15);
    set_minWidth(30);
    hidden(this);
}

void PaintedHScrollBar::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    HScrollBar::updateDisplayList(unscaledWidth, unscaledHeight);
    paint(this, fill, unscaledWidth, unscaledHeight);
}

PaintedVScrollBar::PaintedVScrollBar() {
    set_width(15);
    set_minHeight(30);
    hidden(this);
}

void PaintedVScrollBar::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VScrollBar::updateDisplayList(unscaledWidth, unscaledHeight);
    paint(this, fill, unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(PaintedHScrollBar, "test.layouts.PaintedHScrollBar", HScrollBar) {}
RT_REGISTER_CLASS(PaintedVScrollBar, "test.layouts.PaintedVScrollBar", VScrollBar) {}
RT_REGISTER_CLASS(StandInScrollerSkin, "test.layouts.StandInScrollerSkin", Skin) {
    RT_FIELD(horizontalScrollBar);
    RT_FIELD(verticalScrollBar);
}

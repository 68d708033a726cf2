/*
 * Makes the two scroll bars when the skin builds its children, then only adjusts its own opacity
 * on display updates.
 */
#include "ui/skins/vector/ScrollerSkin.h"
#include "runtime/ClassBuilder.h"

void ScrollerSkin::createChildren() {
    VectorSkin::createChildren();
    horizontalScrollBar = make<HScrollBar>();
    // Hidden before it is added, so the bar does not show until other code makes it visible.
    horizontalScrollBar->set_visible(false);
    addElement(horizontalScrollBar.get());
    verticalScrollBar = make<VScrollBar>();
    verticalScrollBar->set_visible(false);
    addElement(verticalScrollBar.get());
}

void ScrollerSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // The 1 matters as much as the 0.5: it restores full opacity when the skin leaves "disabled".
    set_alpha(get_currentState() == "disabled" ? 0.5 : 1);
}

RT_REGISTER_CLASS(ScrollerSkin, "org.zavevuzo.kivUI.skins.vector.ScrollerSkin", VectorSkin) {
    RT_FIELD(horizontalScrollBar);
    RT_FIELD(verticalScrollBar);
    RT_METHOD(createChildren);
    RT_METHOD(updateDisplayList);
}

#pragma once
// The scroller's look: only its two scroll bars, made hidden; the scroller takes them into
// its content group and its layout shows them. Nothing is drawn; disabled, the skin is
// half transparent.
#include "ui/components/HScrollBar.h"
#include "ui/components/VScrollBar.h"
#include "ui/skins/VectorSkin.h"

class ScrollerSkin : public VectorSkin {
    RT_CLASS(ScrollerSkin)
public:
    ScrollerSkin() = default;

    // ---- Skin parts ----
    // Each wears the theme's skin of its class.
    Ref<HScrollBar> horizontalScrollBar;
    Ref<VScrollBar> verticalScrollBar;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};

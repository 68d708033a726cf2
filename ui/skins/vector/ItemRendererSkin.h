#pragma once
// The list row's look: white with dark text; under the pointer, pressed or selected it is
// blue with white text over a light grey bottom line. "disabled" is no state of its own:
// the host greys itself out while the row draws as "up".
#include "ui/skins/VectorSkin.h"

class Label;

class ItemRendererSkin : public VectorSkin {
    RT_CLASS(ItemRendererSkin)
public:
    ItemRendererSkin();

    // The part that shows the row's label.
    Ref<Label> labelDisplay;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};

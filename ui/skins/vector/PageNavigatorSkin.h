#pragma once
// The page navigator's look: a white rounded box with a soft shadow below, the content
// area above a 28-pixel bottom bar, and in the bar the four paging buttons ("<<", "<" on
// the left, ">", ">>" on the right) around the centred page label.
#include "ui/skins/VectorSkin.h"

class Button;
class Label;

class PageNavigatorSkin : public VectorSkin {
    RT_CLASS(PageNavigatorSkin)
public:
    PageNavigatorSkin();

    // ---- Parts ----
    Ref<Button> prevPageButton;
    Ref<Button> nextPageButton;
    Ref<Button> firstPageButton;
    Ref<Button> lastPageButton;
    Ref<Label> labelDisplay;
    // Holds the viewport; it stops just above the bar.
    Ref<Group> contentGroup;

    void createChildren() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
};

#pragma once
// What the drop-down list skin and the combo box skin share: the drop-down built at the
// first "open" (a pop-up anchor below the control carrying a shadowed, framed box with a
// scroller around the rows), its frame, and how the skin states show and hide it.
// Include only from .cpp files.
#include <functional>
#include "runtime/Object.h"

class DataGroup;
class Group;
class PopUpAnchor;
class Scroller;
class UIComponent;
class VectorSkin;
class Function;

namespace dropdownlook {
struct Parts {
    Ref<DataGroup>& dataGroup;
    Ref<Group>& dropDown;
    Ref<PopUpAnchor>& popUp;
    Ref<Scroller>& scroller;
    Ref<UIComponent>& backgroud;
};

// Builds the drop-down into the parts and hands them to the skin's host, if any.
// onResize redraws the frame; it is called once with null before the first resize.
void createPopUp(VectorSkin* skin, const Parts& parts, const Dynamic& scrollerSkinName,
                 const Ref<Function>& onResize);
// A one-pixel ring in the border colour around a white fill, the drop-down's size.
void drawFrame(VectorSkin* skin, Group* dropDown, UIComponent* backgroud);
// "open" calls open (which builds the drop-down the first time and shows it), "normal"
// hides it, "disabled" leaves it as it is; the disabled skin is drawn at half alpha.
void showState(VectorSkin* skin, PopUpAnchor* popUp, const std::function<void()>& open);
}  // namespace dropdownlook

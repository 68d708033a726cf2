#pragma once
// What the vector skins of buttons share: the palette entries of one visual state (index 0
// normal, 1 hovered, 2 pressed), the skin's label, the invisible hit area and outline, and
// the registration of the label part. Include only from .cpp files.
#include "runtime/ClassBuilder.h"
#include "ui/text/Label.h"

class Button;
class Graphics;
class UIAsset;
class RectangularDropShadow;
class VectorSkin;

namespace vectorlook {
// "up", "over", "down", "disabled" and the four with "AndSelected", in this order.
Ref<Array> selectableStates();

// How a check box or radio button box shows a skin state: the palette state of its box
// (-1: nothing drawn), whether the mark shows, and the mark's colour.
struct SelectableLook {
    int look = -1;
    bool mark = false;
    int markColor = 0xFFFFFF;
};
SelectableLook selectableLook(const String& state);

// The palette state of a push button part's skin state: "up" and "disabled" 0, "over" 1,
// "down" 2; -1 for any other name (nothing drawn).
int buttonLook(const String& state);
// "up", "over", "down", "disabled", in this order.
Ref<Array> buttonStates();

int borderColor(int i);
int bottomLineColor(int i);
// Entries 2i and 2i+1 of the fill table as they are (top and bottom of the gradient).
Ref<Array> fillPair(int i);
// Entry k of the theme's text colours.
int textColor(int k);
// The bevelled box of visual state i over (0, 0, w, h) in the skin's own graphics.
void drawBox(VectorSkin* skin, int i, double w, double h, const Dynamic& corners);

// The box of visual state i shaded across instead of down: a 1-pixel frame, a square fill
// from the left colour to the right one, and the bottom-line colour on the right edge.
void drawAcrossBox(VectorSkin* skin, int i, double w, double h);

// A push-style button in visual state look (-1: no box): its box with the theme's corner,
// its label in the state's text colour, half transparent when disabled.
void drawButtonLook(VectorSkin* skin, Label* label, int look, double w, double h, bool disabled);

// A one-line centred label held by the given margins (NaN leaves one unset).
Ref<Label> makeLabel(double left, double right, double top, double bottom, double verticalCenter = NAN);
// Colours the label and shows the colour in this frame.
void paintLabel(Label* label, int color);

// A transparent fill over the box: the whole rectangle takes the pointer.
void hitArea(Graphics* g, double w, double h);
// A zero-alpha hairline: only the fill of the next shape shows.
void invisibleOutline(Graphics* g);

// The push-button states, resting in "up", and the minimum size: what a part skin of a
// scroll bar starts with.
void initButtonPartSkin(VectorSkin* skin, double minWidth, double minHeight);

// Where a scroll bar arrow points.
enum class ScrollArrow { Up, Down, Left, Right };
// A scroll bar arrow button in its skin state: the box (shaded across for the vertical
// bar's arrows, down for the horizontal one's), then a centred triangle of fixed size
// pointing `arrow`, dark at rest and light when hovered or pressed; half transparent
// when disabled.
void drawScrollArrowButton(VectorSkin* skin, ScrollArrow arrow, double w, double h);
// A scroll bar track: the sunken trough shaded across the bar, its shadow line along the
// leading edge; half transparent when disabled.
void drawScrollTrack(VectorSkin* skin, bool vertical, double w, double h);
// A scroll bar skin's parts along its axis, in stacking order: the track between the ends,
// the decrement button at the start, the increment button at the end and the thumb in
// front, each a push button wearing the given part skin. The bar places the thumb; the
// skin only sets its minimum length.
void addScrollBarParts(VectorSkin* skin, bool vertical, Ref<Button>& track, const Dynamic& trackSkin,
                       Ref<Button>& decrementButton, const Dynamic& decrementSkin, Ref<Button>& incrementButton,
                       const Dynamic& incrementSkin, Ref<Button>& thumb, const Dynamic& thumbSkin);

// The soft black shadow under a window-like box: the theme's corners, cast straight down,
// filling its container.
Ref<RectangularDropShadow> makeDropShadow(double blur, double distance);

// A part member by name: a value that is not of the member's class stores null.
template <class C, class T>
void registerPart(ClassBuilder<C>& b, const char* name, Ref<T> C::*field) {
    MemberInfo m;
    m.kind = MemberInfo::Kind::Field;
    m.name = name;
    m.getter = [field](Object* o) { return Dynamic(static_cast<Object*>((static_cast<C*>(o)->*field).get())); };
    m.setter = [field](Object* o, const Dynamic& v) { static_cast<C*>(o)->*field = Ref<T>(v.as<T>()); };
    b.info()->addMember(std::move(m));
}

// A slider skin's parts, made and added along one axis: the track button over the whole
// skin, the highlight asset across it and the round 11 x 11 thumb, each with its skin.
struct SliderParts {
    Ref<Button> track;
    Ref<UIAsset> trackHighlight;
    Ref<Button> thumb;
};
SliderParts addSliderParts(VectorSkin* skin, bool horizontal, const Dynamic& trackSkin, const Dynamic& highlightSkin,
                           const Dynamic& thumbSkin);

// "labelDisplay" by name: a value that is not a Label stores null.
template <class C>
void registerLabelDisplay(ClassBuilder<C>& b, Ref<Label> C::*field) {
    MemberInfo m;
    m.kind = MemberInfo::Kind::Field;
    m.name = "labelDisplay";
    m.getter = [field](Object* o) { return Dynamic(static_cast<Object*>((static_cast<C*>(o)->*field).get())); };
    m.setter = [field](Object* o, const Dynamic& v) { static_cast<C*>(o)->*field = Ref<Label>(v.as<Label>()); };
    b.info()->addMember(std::move(m));
}
}  // namespace vectorlook

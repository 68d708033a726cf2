/*
 * Builds the test skins' parts in code: each createChildren runs its base first, stores a new part
 * in a public field, then adds it as an element. The registrations at the end expose those fields
 * by name under each class's path.
 */
#include "tests/ui/components/StepperTestSkins.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/ScrollBarDownButtonSkin.h"
#include "ui/skins/vector/ScrollBarUpButtonSkin.h"

namespace {
// The scroll bar's arrow buttons, 20 × 12.
Ref<Button> arrow(double top, double bottom) {
    auto b = make<Button>();
    // A NaN edge means "not anchored", and top also picks the arrow: arrow(NAN, 0) gives a down
    // arrow held to the bottom edge.
    b->set_skinName(Dynamic(std::isnan(top) ? ScrollBarDownButtonSkin::staticClass() : ScrollBarUpButtonSkin::staticClass()));
    b->set_right(0);
    b->set_width(20);
    if (!std::isnan(top)) b->set_top(top);
    if (!std::isnan(bottom)) b->set_bottom(bottom);
    b->set_height(12);
    return b;
}
}  // namespace

void SpinnerTestSkin::createChildren() {
    Skin::createChildren();
    incrementButton = arrow(0, NAN);
    // At a height of 24 the buttons cover 0 to 12 and 12 to 24; a lower skin would make them
    // overlap.
    decrementButton = arrow(NAN, 0);
    addElement(incrementButton.get());
    addElement(decrementButton.get());
}

void IncrementOnlyTestSkin::createChildren() {
    Skin::createChildren();
    incrementButton = arrow(0, NAN);
    addElement(incrementButton.get());
}

void StepperTestSkin::createChildren() {
    SpinnerTestSkin::createChildren();
    textDisplay = make<TextInput>();
    textDisplay->set_left(0);
    // Keeps clear of the 20-wide buttons: in a skin 80 wide the input gets 60.
    textDisplay->set_right(20);
    textDisplay->set_top(0);
    textDisplay->set_bottom(0);
    addElement(textDisplay.get());
}

void IconButtonTestSkin::createChildren() {
    Skin::createChildren();
    iconDisplay = make<UIAsset>();
    iconDisplay->set_left(0);
    iconDisplay->set_right(0);
    iconDisplay->set_top(0);
    iconDisplay->set_bottom(0);
    addElement(iconDisplay.get());
}

RT_REGISTER_CLASS(SpinnerTestSkin, "test.stepper.SpinnerTestSkin", Skin) {
    RT_FIELD(incrementButton);
    RT_FIELD(decrementButton);
}
RT_REGISTER_CLASS(IncrementOnlyTestSkin, "test.stepper.IncrementOnlyTestSkin", Skin) { RT_FIELD(incrementButton); }
// Only the added field is listed, since the buttons are registered with the parent class.
RT_REGISTER_CLASS(StepperTestSkin, "test.stepper.StepperTestSkin", SpinnerTestSkin) { RT_FIELD(textDisplay); }
RT_REGISTER_CLASS(OtherStepperTestSkin, "test.stepper.OtherStepperTestSkin", StepperTestSkin) {}
RT_REGISTER_CLASS(IconButtonTestSkin, "test.stepper.IconButtonTestSkin", Skin) { RT_FIELD(iconDisplay); }

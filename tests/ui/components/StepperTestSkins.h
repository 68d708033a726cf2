#pragma once
// Skins for the spinner, the numeric stepper and the icon button, which the theme does not
// skin: buttons with the scroll bar's up and down arrow skins stacked on the right, 20 × 12,
// the upper one stepping up; the stepper's skin adds a text input over the rest of the width.
#include "ui/components/Button.h"
#include "ui/components/TextInput.h"
#include "ui/components/UIAsset.h"
#include "ui/components/supportClasses/Skin.h"

// Both buttons.
class SpinnerTestSkin : public Skin {
    RT_CLASS(SpinnerTestSkin)
public:
    Ref<Button> incrementButton;
    Ref<Button> decrementButton;
    void createChildren() override;
};

// The increment button alone.
class IncrementOnlyTestSkin : public Skin {
    RT_CLASS(IncrementOnlyTestSkin)
public:
    Ref<Button> incrementButton;
    void createChildren() override;
};

// The buttons and the text input.
class StepperTestSkin : public SpinnerTestSkin {
    RT_CLASS(StepperTestSkin)
public:
    Ref<TextInput> textDisplay;
    void createChildren() override;
};

// The same look under another name, for a change of skin.
class OtherStepperTestSkin : public StepperTestSkin {
    RT_CLASS(OtherStepperTestSkin)
};

// An icon asset filling the button, under the label.
class IconButtonTestSkin : public Skin {
    RT_CLASS(IconButtonTestSkin)
public:
    Ref<UIAsset> iconDisplay;
    void createChildren() override;
};

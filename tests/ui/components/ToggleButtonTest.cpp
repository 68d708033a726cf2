// Toggle buttons and check boxes as a user meets them, and the skins the theme gives the
// four controls and their subclasses.
#include "kit/filters/BlurFilter.h"
#include "kit/display/Shape.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Button.h"
#include "ui/components/CheckBox.h"
#include "ui/components/RadioButton.h"
#include "ui/components/ToggleButton.h"
#include "ui/managers/AppContainer.h"
#include "ui/skins/vector/ButtonSkin.h"
#include "ui/skins/vector/CheckBoxSkin.h"
#include "ui/skins/vector/RadioButtonSkin.h"
#include "ui/skins/vector/ToggleButtonSkin.h"
#include "ui/text/Label.h"

using namespace buttontest;

// A class skin that carries a filter of its own.
class BlurredToggleSkin : public ToggleButtonSkin {
    RT_CLASS(BlurredToggleSkin)
public:
    // The blur is put on in the constructor, so the skin already carries one filter when a control
    // takes it; the last test counts on that.
    BlurredToggleSkin() { set_filters(Array::of({Dynamic(make<BlurFilter>().get())}).get()); }
};

RT_REGISTER_CLASS(BlurredToggleSkin, "tests.ui.BlurredToggleSkin", ToggleButtonSkin) {}

namespace {
class ToggleButtonTest : public ButtonTest {};

// Subclasses that keep their base's theme key.
class MyButton : public Button {};
class MyCheckBox : public CheckBox {};

// Looks through the direct children only, by dynamic_cast, so a class derived from Skin matches as
// well. A true result tells the kind of skin, not its exact class.
template <class Skin>
bool hasSkin(UIComponent* c) {
    for (int i = 0; i < c->get_numChildren(); ++i)
        if (dynamic_cast<Skin*>(c->getChildAt(i))) return true;
    return false;
}
}  // namespace

TEST_F(ToggleButtonTest, AClickTogglesAndAnnouncesIt) {
    // The button covers x 10 to 90 and y 10 to 34, so the pointer at (50, 20) is inside it
    // throughout, which is why the states after a release are the "over" ones.
    auto t = place<ToggleButton>(10, 10, 80, 24, "T");
    EventLog log;
    log.watch(t.get(), {"buttonDown", "valueCommit", "change", "click"});
    click(50, 20);
    EXPECT_EQ(log.take(), (std::vector<String>{"buttonDown", "valueCommit", "change", "click"}));
    EXPECT_TRUE(t->get_selected());
    EXPECT_EQ(skinState(t.get()), "overAndSelected");
    press(50, 20);
    EXPECT_EQ(skinState(t.get()), "downAndSelected");
    release(50, 20);
    EXPECT_FALSE(t->get_selected());
    EXPECT_EQ(skinState(t.get()), "over");
    // Throws away the events of the press and release above, so that the next take holds only what
    // set_selected sends.
    log.take();
    // By code: "valueCommit" only.
    t->set_selected(true);
    EXPECT_EQ(log.take(), (std::vector<String>{"valueCommit"}));
    // Without autoSelected a click leaves the flag alone.
    t->autoSelected = false;
    // The flag was set by code just before, so it must still be true here. Neither "valueCommit"
    // nor "change" comes, because both belong to a change of the flag, while "buttonDown" and
    // "click" belong to the pointer.
    click(50, 20);
    EXPECT_TRUE(t->get_selected());
    EXPECT_EQ(log.take(), (std::vector<String>{"buttonDown", "click"}));
    t->set_enabled(false);
    settleLayout();
    EXPECT_EQ(skinState(t.get()), "disabledAndSelected");
}

TEST_F(ToggleButtonTest, ACheckBoxStartsClearAndCarriesData) {
    auto c = place<CheckBox>(10, 10, 80, 20, "C");
    EXPECT_FALSE(c->get_selected());
    EXPECT_TRUE(c->data.isNull());
    c->setField("data", Dynamic("anything"));
    EXPECT_EQ(c->data.toString(), "anything");
    settleLayout();
    EXPECT_EQ(skinState(c.get()), "up");
    EXPECT_FALSE(c->get_selected());
}

TEST_F(ToggleButtonTest, TheApplicationsThemeDressesEachControlAndItsSubclasses) {
    // Only the application container's rule this time.
    Injector::_ajc_mapClassDic = nullptr;
    // The container is made after the map is cleared; the other way round, clearing would also
    // drop any rule that came with the container.
    auto app = make<AppContainer>();
    stage()->addChild(app.get());
    // Takes a Ref of any control type and returns it with that type, so one helper serves all six.
    // The controls sit 30 apart in y, with the two subclasses in a second column at x 100.
    auto add = [&](auto control, double x, double y) {
        control->set_x(x);
        control->set_y(y);
        app->addElement(control.get());
        return control;
    };
    auto b = add(make<Button>(), 0, 0);
    auto c = add(make<CheckBox>(), 0, 30);
    auto r = add(make<RadioButton>(), 0, 60);
    auto t = add(make<ToggleButton>(), 0, 90);
    auto mb = add(make<MyButton>(), 100, 0);
    auto mc = add(make<MyCheckBox>(), 100, 30);
    settleLayout();
    EXPECT_TRUE(hasSkin<ButtonSkin>(b.get()));
    EXPECT_TRUE(hasSkin<CheckBoxSkin>(c.get()));
    EXPECT_TRUE(hasSkin<RadioButtonSkin>(r.get()));
    EXPECT_TRUE(hasSkin<ToggleButtonSkin>(t.get()));
    EXPECT_TRUE(hasSkin<ButtonSkin>(mb.get()));
    EXPECT_TRUE(hasSkin<CheckBoxSkin>(mc.get()));
    // Each has the skin's label as its part.
    for (ButtonBase* x : {static_cast<ButtonBase*>(b.get()), static_cast<ButtonBase*>(c.get()),
                          static_cast<ButtonBase*>(r.get()), static_cast<ButtonBase*>(t.get())}) {
        ASSERT_NE(x->labelDisplay, nullptr);
        // The label's parent is not the control itself, so the label comes from within the skin;
        // hasCreatedLabel staying false shows that the control did not make one of its own.
        EXPECT_NE(dynamic_cast<DisplayObject*>(x->labelDisplay.object())->get_parent(), x);
        EXPECT_FALSE(x->getField("hasCreatedLabel").toBool());
    }
}

TEST_F(ToggleButtonTest, AnInstanceSkinLosesItsFiltersAClassSkinKeepsThem) {
    auto shape = make<Shape>();
    shape->get_graphics()->beginFill(0x336699);
    shape->get_graphics()->drawRect(0, 0, 80, 24);
    shape->get_graphics()->endFill();
    shape->set_filters(Array::of({Dynamic(make<BlurFilter>().get())}).get());
    auto t = make<ToggleButton>();
    // The skin is given here as a finished object, not as a class. Taking it over empties the
    // filter list that was set on the shape above.
    t->set_skinName(Dynamic(shape.get()));
    stage()->addChild(t.get());
    settleLayout();
    EXPECT_EQ(shape->get_filters()->length(), 0);

    // A skin named by class keeps what it has.
    auto named = make<ToggleButton>();
    named->set_skinName(Dynamic(BlurredToggleSkin::staticClass()));
    stage()->addChild(named.get());
    settleLayout();
    BlurredToggleSkin* skin = nullptr;
    // The !skin test ends the search at the first match; without it, a later child of another type
    // would overwrite the pointer with null.
    for (int i = 0; i < named->get_numChildren() && !skin; ++i)
        skin = dynamic_cast<BlurredToggleSkin*>(named->getChildAt(i));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->get_filters()->length(), 1);
}

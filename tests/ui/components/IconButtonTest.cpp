// The icon button: the icon reaches the skin's iconDisplay whichever comes first, and a
// skin without that part leaves a plain button.
#include "kit/display/Graphics.h"
#include "kit/display/Shape.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/ButtonSupport.h"
#include "tests/ui/components/StepperTestSkins.h"
#include "ui/components/IconButton.h"
#include "ui/skins/vector/ButtonSkin.h"

using namespace buttontest;

namespace {
// The fill covers 16 × 16 pixels from the shape's own origin, so a single pixel read inside the
// icon tells which square is drawn.
Ref<Shape> square(int colour) {
    auto s = make<Shape>();
    s->get_graphics()->beginFill(colour);
    s->get_graphics()->drawRect(0, 0, 16, 16);
    s->get_graphics()->endFill();
    return s;
}

class IconButtonTest : public ButtonTest {
protected:
    // The icon is set before the button joins the stage and is laid out. A null icon leaves the
    // setter uncalled, and a null skin name leaves the choice of a skin to the theme. At (20, 20)
    // and 32 × 32 the middle is 20 + 32 / 2, the (36, 36) that the tests read and click.
    Ref<IconButton> shown(const Dynamic& skin, const Dynamic& icon) {
        auto b = make<IconButton>();
        b->set_skinName(skin);
        if (!icon.isNull()) b->set_icon(icon);
        b->set_x(20);
        b->set_y(20);
        b->set_width(32);
        b->set_height(32);
        stage()->addChild(b.get());
        settleLayout();
        return b;
    }
};
}  // namespace

TEST_F(IconButtonTest, TheIconReachesTheSkinWhicheverComesFirst) {
    Ref<Shape> red = square(0xFF0000), blue = square(0x0000FF);
    // Before the skin.
    auto b = shown(Dynamic(IconButtonTestSkin::staticClass()), Dynamic(red));
    ASSERT_NE(b->iconDisplay, nullptr);
    EXPECT_EQ(b->iconDisplay->get_skin(), red.get());
    paintUiStage();
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 36, 36), rgb(0xFF0000)));
    // After it.
    b->set_icon(Dynamic(blue));
    settleLayout();
    EXPECT_EQ(b->iconDisplay->get_skin(), blue.get());
    paintUiStage();
    savePicture(uiTestStage(), "icon-button");
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 36, 36), rgb(0x0000FF)));
    // The same icon again leaves the part alone.
    b->iconDisplay->set_skinName(Dynamic(red));
    // The part now holds red while the button's own icon is still blue. If the setter passed an
    // equal icon on again, the part would turn blue, so red staying there proves that it does not.
    b->set_icon(Dynamic(blue));
    EXPECT_EQ(b->iconDisplay->get_skinName(), Dynamic(red));
    // borderAlpha is only kept: the integer 0 at first.
    EXPECT_EQ(b->getField("borderAlpha").type(), Dynamic::Type::Int);
    EXPECT_EQ(b->get_borderAlpha().toInt(), 0);
    b->setField("borderAlpha", Dynamic(0.4));
    EXPECT_EQ(b->get_borderAlpha().toNumber(), 0.4);
}

TEST_F(IconButtonTest, ASkinWithoutTheIconPartIsAPlainButton) {
    Ref<Shape> red = square(0xFF0000);
    auto b = shown(Dynamic(ButtonSkin::staticClass()), Dynamic(red));
    EXPECT_EQ(b->iconDisplay, nullptr);
    // Without a part to show it, the icon is still kept and can be read back.
    EXPECT_EQ(b->get_icon(), Dynamic(red));
    EventLog log;
    log.watch(b.get(), {"click"});
    click(36, 36);
    EXPECT_EQ(log.take(), std::vector<String>{"click"});
    // The pointer still rests on the button after the release, so the state is not the idle one.
    EXPECT_EQ(skinState(b.get()), "over");
    // The theme has no icon-button skin.
    EXPECT_EQ(b->get_hostComponentKey().asClass(), ClassRegistry::find("org.zavevuzo.kivUI.components.IconButton"));
    auto bare = shown(Dynamic(), Dynamic(red));
    // The cast gives null both for no skin at all and for a display object that is not a skin.
    EXPECT_EQ(dynamic_cast<ISkin*>(bare->get_skin()), nullptr);
}

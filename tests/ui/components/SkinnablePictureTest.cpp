// Headless pictures of a skinnable control as a user sees it: the push-button vector skin
// hosted in its states with the label part filled through the host, and a plain shape skin
// turned grey while the control is disabled.
#include <gtest/gtest.h>
#include <algorithm>
#include "kit/display/Graphics.h"
#include "kit/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "tests/ui/PictureSupport.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/skins/vector/ButtonSkin.h"
#include "ui/text/Label.h"

namespace {
// A control that shows a chosen look and fills its label part when the skin offers one.
class LookHost : public SkinnableComponent {
    RT_CLASS(LookHost)
public:
    Ref<Label> labelDisplay;
    String look = "up";
    String text = "Button";
    String getCurrentSkinState() override { return get_enabled() ? look : "disabled"; }
    void showLook(const String& value) {
        look = value;
        invalidateSkinState();
    }
    void partAdded(const String& partName, const Dynamic& instance) override {
        SkinnableComponent::partAdded(partName, instance);
        if (partName == "labelDisplay") labelDisplay->set_text(text);
    }
};
// An 80 x 24 pure red box.
class RedBox : public Shape {
    RT_CLASS(RedBox)
public:
    RedBox() {
        get_graphics()->beginFill(0xFF0000);
        get_graphics()->drawRect(0, 0, 80, 24);
        get_graphics()->endFill();
    }
};
}  // namespace
RT_REGISTER_CLASS(LookHost, "test.picture.LookHost", SkinnableComponent) {
    b.field("labelDisplay", &LookHost::labelDisplay);
    SkinPartUtil::declareSkinParts(b.info(), {"labelDisplay"});
}
RT_REGISTER_CLASS(RedBox, "test.picture.RedBox", Shape) {}

namespace {
class SkinnablePictureTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    static Ref<LookHost> shown(ClassInfo* skin, double w, double h) {
        auto host = make<LookHost>();
        host->set_skinName(Dynamic(skin));
        host->set_width(w);
        host->set_height(h);
        uiTestStage()->addChild(host.get());
        paintUiStage();
        return host;
    }
    // The darkest and brightest channel maximum inside the label's region.
    static std::pair<int, int> labelExtremes() {
        int darkest = 255, brightest = 0;
        for (int y = 3; y < 21; ++y)
            for (int x = 5; x < 75; ++x) {
                Rgb c = pixelAt(uiTestStage(), x, y);
                int b = std::max(c.r, std::max(c.g, c.b));
                darkest = std::min(darkest, b);
                brightest = std::max(brightest, b);
            }
        return {darkest, brightest};
    }
};

TEST_F(SkinnablePictureTest, AHostedButtonSkinShowsEachStateOfTheControl) {
    auto host = shown(ButtonSkin::staticClass(), 80, 24);
    auto* skin = dynamic_cast<ButtonSkin*>(host->get_skin());
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(host->labelDisplay, nullptr);
    EXPECT_EQ(host->labelDisplay.get(), skin->labelDisplay.get());
    EXPECT_EQ(skin->get_width(), 80);  // sized to the control

    struct Look {
        const char* state;
        int top, bottom;  // (40, 0) and (40, 23)
        int fill;         // (10, 12), on the gradient
    };
    const Look looks[] = {
        {"up", 0xD4D4D4, 0xBCBCBC, 0xF2F2F2},
        {"over", 0x518CC6, 0x2A65A0, 0x4486C7},
        {"down", 0x686868, 0x656565, 0x8A8A8A},
    };
    for (const Look& k : looks) {
        SCOPED_TRACE(k.state);
        host->showLook(k.state);
        paintUiStage();
        savePicture(uiTestStage(), String("skinnable-button-") + k.state);
        EXPECT_EQ(skin->get_currentState(), k.state);
        EXPECT_TRUE(near(pixelAt(uiTestStage(), 40, 0), rgb(k.top), 2));
        EXPECT_TRUE(near(pixelAt(uiTestStage(), 40, 23), rgb(k.bottom), 2));
        EXPECT_TRUE(near(pixelAt(uiTestStage(), 10, 12), rgb(k.fill), 6));
        if (k.state == String("up")) {
            EXPECT_LT(labelExtremes().first, 0x60) << "dark label on the light box";
        }
        if (k.state == String("over")) {
            EXPECT_GT(labelExtremes().second, 0xF0) << "white label on the blue box";
        }
    }

    // Disabled: the skin's own faded look, no grey filter.
    host->set_enabled(false);
    paintUiStage();
    savePicture(uiTestStage(), "skinnable-button-disabled");
    EXPECT_EQ(skin->get_currentState(), "disabled");
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 40, 0), rgb(0xEAEAEA), 2));
    EXPECT_FALSE(host->getField("grayFilterIsSet").toBool());
}

TEST_F(SkinnablePictureTest, ASkinWithoutADisabledLookTurnsGrey) {
    auto host = shown(RedBox::staticClass(), 80, 24);
    savePicture(uiTestStage(), "skinnable-shape-enabled");
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 40, 12), rgb(0xFF0000), 2));

    host->set_enabled(false);
    paintUiStage();
    savePicture(uiTestStage(), "skinnable-shape-disabled");
    // Red's luminance: 0.3086 x 255 in every channel.
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 40, 12), rgb(0x4F4F4F), 2));
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 90, 12), rgb(0xFFFFFF), 0)) << "outside stays white";

    host->set_enabled(true);
    paintUiStage();
    EXPECT_TRUE(near(pixelAt(uiTestStage(), 40, 12), rgb(0xFF0000), 2));
}
}  // namespace

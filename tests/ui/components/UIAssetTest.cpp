// The asset component: resolving its skin name (at once or in createChildren), replacing
// and dropping skins, measuring and sizing the skin with and without the aspect ratio, and
// the refused child operations.
#include <gtest/gtest.h>
#include <cmath>
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Error.h"
#include "kit/display/Graphics.h"
#include "kit/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/UIAsset.h"
#include "ui/core/ISkin.h"
#include "ui/events/UIEvent.h"

namespace {
// A 100 x 50 filled box; counts how many were made.
class BoxShape : public Shape {
    RT_CLASS(BoxShape)
public:
    // Shared by all boxes of the program, so SetUp() puts it back to 0 before each test.
    static int made;
    // The drawing alone gives the shape its size: a fill without an outline, so nothing widens the
    // 100 x 50 bounds.
    BoxShape() {
        ++made;
        get_graphics()->beginFill(0x3366CC);
        get_graphics()->drawRect(0, 0, 100, 50);
        get_graphics()->endFill();
    }
};
int BoxShape::made = 0;
// Draws nothing and differs from BoxShape only in type, which is all a test needs to see that a
// skin was replaced.
class OtherShape : public Shape {
    RT_CLASS(OtherShape)
};
}  // namespace
RT_REGISTER_CLASS(BoxShape, "test.asset.BoxShape", Shape) {}
RT_REGISTER_CLASS(OtherShape, "test.asset.OtherShape", Shape) {}

namespace {
class UIAssetTest : public ::testing::Test {
protected:
    // The stage outlives the single test, so it is emptied on both sides: nothing left by another
    // test gets in and nothing of this one stays.
    void SetUp() override {
        clearUiTestStage();
        BoxShape::made = 0;
    }
    void TearDown() override { clearUiTestStage(); }
    // NAN stands for a size that was not given, which leaves 0 usable as a real size. It needs
    // isnan() because NaN compares unequal even to itself. The asset comes back laid out, with its
    // skin resolved.
    static Ref<UIAsset> shown(const Dynamic& skinName, double w = NAN, double h = NAN) {
        auto asset = make<UIAsset>();
        asset->set_skinName(skinName);
        if (!std::isnan(w)) asset->set_width(w);
        if (!std::isnan(h)) asset->set_height(h);
        uiTestStage()->addChild(asset.get());
        settleLayout();
        return asset;
    }
    // The closure keeps a reference to the counter, so the caller's variable must live as long as
    // the asset can still send the event.
    static int countSkinChanges(UIAsset* asset, int& counter) {
        asset->addEventListener(UIEvent::SKIN_CHANGED, make<Closure>([&counter](const DynArgs&) {
                                    ++counter;
                                    return Dynamic();
                                }));
        return counter;
    }
};

TEST_F(UIAssetTest, ASkinNameResolvesInCreateChildrenThenAtOnce) {
    auto asset = make<UIAsset>();
    asset->set_skinName(Dynamic(BoxShape::staticClass()));
    // The name is only noted for now; the flag stays set until createChildren resolves it.
    EXPECT_TRUE(asset->getField("skinNameChanged").toBool());
    EXPECT_EQ(BoxShape::made, 0);  // not before the component is created
    EXPECT_EQ(asset->get_numChildren(), 0);
    uiTestStage()->addChild(asset.get());
    settleLayout();
    EXPECT_EQ(BoxShape::made, 1);
    // Holding a reference keeps the first box alive after it is replaced. Otherwise a later box
    // could be made at the same address, and the comparison of pointers at the end would mean
    // nothing.
    Ref<DisplayObject> first(asset->get_skin());
    ASSERT_NE(dynamic_cast<BoxShape*>(first.get()), nullptr);
    EXPECT_EQ(asset->get_measuredWidth(), 100);
    EXPECT_EQ(asset->get_measuredHeight(), 50);

    asset->set_skinName(Dynamic(BoxShape::staticClass()));  // the same name: nothing
    EXPECT_EQ(BoxShape::made, 1);
    int changes = 0;
    countSkinChanges(asset.get(), changes);
    asset->set_skinName(Dynamic(OtherShape::staticClass()));
    // No layout pass lies between the call and this check: once the component is created, a new
    // name takes effect within the setter.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(asset->get_numChildren(), 1);
    EXPECT_NE(dynamic_cast<OtherShape*>(asset->getChildAt(0)), nullptr);
    asset->set_skinName(Dynamic(BoxShape::staticClass()));  // a class: a new instance each time
    EXPECT_EQ(BoxShape::made, 2);
    EXPECT_NE(asset->get_skin(), first.get());
    EXPECT_EQ(asset->getChildAt(0), asset->get_skin());
}

TEST_F(UIAssetTest, ValuesThatAreNoDisplayObjectLeaveNoSkin) {
    // A number, an object that is not displayable and null: three ways for a name to lead to no
    // skin.
    const Dynamic names[] = {Dynamic(42), Dynamic(make<DynamicObject>()), Dynamic()};
    for (const Dynamic& name : names) {
        SCOPED_TRACE(name.toString());
        auto asset = shown(Dynamic(BoxShape::staticClass()));
        int changes = 0;
        countSkinChanges(asset.get(), changes);
        asset->set_skinName(name);
        // Losing the skin is announced like a replacement, exactly once.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(asset->get_skin(), nullptr);
        EXPECT_EQ(asset->get_numChildren(), 0);
        EXPECT_EQ(asset->get_measuredWidth(), 0);
        EXPECT_FALSE(asset->skinReused);
    }
}

TEST_F(UIAssetTest, AClassThatCannotBeMadeThrowsAndKeepsTheOldSkin) {
    auto asset = shown(Dynamic(BoxShape::staticClass()));
    DisplayObject* old = asset->get_skin();
    // An interface has no instance to make, so the setter throws. The old skin must survive, which
    // means it may be removed only after the new one has been made.
    EXPECT_THROW(asset->set_skinName(Dynamic(ISkin::staticClass())), DynamicException);
    EXPECT_EQ(asset->get_skin(), old);
    EXPECT_EQ(asset->get_numChildren(), 1);
}

TEST_F(UIAssetTest, ABitmapDataNameReusesTheBitmapSkin) {
    auto one = make<BitmapData>(4, 2, true, 0xFFFF0000);
    auto two = make<BitmapData>(6, 3, true, 0xFF00FF00);
    auto asset = shown(Dynamic(one));
    auto* bitmap = dynamic_cast<Bitmap*>(asset->get_skin());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->get_bitmapData(), one.get());
    EXPECT_TRUE(bitmap->smoothing);
    // The bitmap skin is kept and only its data is swapped, so the measured width goes from 4 to 6
    // without the test running a layout pass.
    asset->set_skinName(Dynamic(two));
    EXPECT_EQ(asset->get_skin(), bitmap);  // the same object, new data
    EXPECT_EQ(bitmap->get_bitmapData(), two.get());
    EXPECT_EQ(asset->get_measuredWidth(), 6);
}

// A 100 x 50 skin in a box: sized to the box, or fitted and centred with the ratio kept.
TEST_F(UIAssetTest, SkinSizeFollowsTheBoxAndTheAspectRatio) {
    struct Case {
        const char* name;
        bool keepRatio;
        double boxW, boxH;
        double x, y, w, h;
    };
    // The skin's ratio is 100 / 50 = 2. In a 300 x 100 box the height limits it: 200 x 100, with
    // (300 - 200) / 2 = 50 left of it. In a 100 x 100 box the width does: 100 x 50, with (100 -
    // 50) / 2 = 25 above. A box of zero width gives a skin of zero width at the origin. Without
    // the ratio the skin takes the box as it is.
    const Case cases[] = {
        {"too wide", true, 300, 100, 50, 0, 200, 100},
        {"too tall", true, 100, 100, 0, 25, 100, 50},
        {"zero wide", true, 0, 100, 0, 0, 0, 100},
        {"stretched", false, 300, 100, 0, 0, 300, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new asset for each case, since the ratio is cached in the asset and would carry over.
        auto asset = make<UIAsset>();
        asset->set_skinName(Dynamic(BoxShape::staticClass()));
        asset->set_maintainAspectRatio(c.keepRatio);
        asset->set_width(c.boxW);
        asset->set_height(c.boxH);
        uiTestStage()->addChild(asset.get());
        settleLayout();
        DisplayObject* skin = asset->get_skin();
        EXPECT_EQ(skin->get_x(), c.x);
        EXPECT_EQ(skin->get_y(), c.y);
        // Compared with a small tolerance, because a shape's width is held as a scale and
        // multiplying back may round.
        EXPECT_DOUBLE_EQ(skin->get_width(), c.w);
        EXPECT_DOUBLE_EQ(skin->get_height(), c.h);
        if (c.keepRatio) EXPECT_EQ(asset->aspectRatio, 2) << "cached";
        else EXPECT_TRUE(std::isnan(asset->aspectRatio));
        uiTestStage()->removeChild(asset.get());
    }
}

TEST_F(UIAssetTest, MeasuringAScaledSkinGivesItsOwnSizeAndKeepsTheScale) {
    // An instance serves as the name here, and it becomes the skin itself instead of being copied.
    auto box = make<BoxShape>();
    box->set_scaleX(2);
    box->set_scaleY(3);
    auto asset = make<UIAsset>();
    asset->set_skinName(Dynamic(box));
    // Otherwise the layout would fit the box to the asset and overwrite the very scale this test
    // watches.
    asset->scaleSkin = false;  // the skin keeps its own size and place
    uiTestStage()->addChild(asset.get());
    settleLayout();
    EXPECT_EQ(asset->get_skin(), box.get());
    EXPECT_EQ(asset->get_measuredWidth(), 100);
    EXPECT_EQ(asset->get_measuredHeight(), 50);
    EXPECT_EQ(box->get_scaleX(), 2);
    EXPECT_EQ(box->get_scaleY(), 3);
    // The drawn width is 100 * 2, while the asset measured the unscaled 100.
    EXPECT_EQ(box->get_width(), 200);
}

TEST_F(UIAssetTest, ALayoutElementSkinOutOfTheLayoutIsNeitherMeasuredNorSized) {
    auto skin = make<UIComponent>();
    skin->set_width(40);
    skin->set_height(30);
    skin->set_includeInLayout(false);
    auto asset = shown(Dynamic(skin), 100, 100);
    // The skin is 40 wide, but out of the layout it adds nothing to the measurement, and the
    // asset's 100 x 100 is not imposed on it.
    EXPECT_EQ(asset->get_measuredWidth(), 0);
    EXPECT_EQ(skin->get_width(), 40);
    skin->set_includeInLayout(true);
    // Both are asked for by hand, so that the next pass measures and sizes the skin again.
    asset->invalidateSize();
    asset->invalidateDisplayList();
    settleLayout();
    EXPECT_EQ(skin->get_width(), 100);
}

TEST_F(UIAssetTest, TheKitsChildOperationsAreRefused) {
    auto asset = shown(Dynamic(BoxShape::staticClass()));
    auto other = make<Shape>();
    DisplayObject* skin = asset->get_skin();
    // The part shared by the messages; each expected text is the operation's name, this tail and
    // the method to use instead.
    const String tail = "在此组件中不可用，若此组件为容器类，请使用";
    struct Case {
        const char* op;
        const char* instead;
        std::function<void()> call;
    };
    // The arguments are valid ones, a real child and index 0, so an exception can only come from
    // the refusal and not from a bad index or a foreign child.
    const Case cases[] = {
        {"addChild()", "addElement()代替", [&] { asset->addChild(other.get()); }},
        {"addChildAt()", "addElementAt()代替", [&] { asset->addChildAt(other.get(), 0); }},
        {"removeChild()", "removeElement()代替", [&] { asset->removeChild(skin); }},
        {"removeChildAt()", "removeElementAt()代替", [&] { asset->removeChildAt(0); }},
        {"setChildIndex()", "setElementIndex()代替", [&] { asset->setChildIndex(skin, 0); }},
        {"swapChildren()", "swapElements()代替", [&] { asset->swapChildren(skin, skin); }},
        {"swapChildrenAt()", "swapElementsAt()代替", [&] { asset->swapChildrenAt(0, 0); }},
    };
    for (const Case& c : cases) {
        // Caught by hand because the message inside the thrown value is checked, not just the type
        // of the exception.
        try {
            c.call();
            ADD_FAILURE() << c.op << " did not throw";
        } catch (const DynamicException& e) {
            Error* err = asError(e.value());
            ASSERT_NE(err, nullptr) << c.op;
            EXPECT_EQ(err->message, String(c.op) + tail + c.instead);
        }
    }
    // After all the refused calls the skin is still the only child, so none of them acted before
    // throwing.
    EXPECT_EQ(asset->get_numChildren(), 1);
    EXPECT_EQ(asset->getChildAt(0), skin);
    // Through reflection as well.
    EXPECT_THROW(asset->callMethod("addChild", {Dynamic(other)}), DynamicException);
}
}  // namespace

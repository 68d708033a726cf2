/*
 * Checks how a button with a text label arranges its parts: the clickable button lies at index 0
 * and the label above it. setUI supplies the skins, sizes the button and places the label by the
 * height it has at that moment, while setLable changes text and height without moving it. The
 * label takes no mouse input, so a click on it falls through to the button and bubbles to the
 * parent.
 */
#include "src/ButtonWithLable.h"
#include <gtest/gtest.h>
#include "EndToEndSupport.h"
#include "kit/display/Shape.h"
#include "runtime/Function.h"

namespace {
Ref<Shape> box(double w, double h, int color = 0x1790FF) {
    Ref<Shape> s = make<Shape>();
    s->get_graphics()->beginFill(color);
    s->get_graphics()->drawRect(0, 0, w, h);
    return s;
}
}  // namespace

TEST(ButtonWithLable, StartsWithAHiddenLabelAndNoButtonChild) {
    Ref<ButtonWithLable> b = make<ButtonWithLable>();
    ASSERT_EQ(b->get_numChildren(), 1);
    EXPECT_EQ(b->getChildAt(0), b->textLable.get());
    EXPECT_FALSE(b->textLable->get_visible());
    EXPECT_FALSE(b->textLable->get_mouseEnabled());
    EXPECT_EQ(b->textForamat->font.toString(), "宋体");
    EXPECT_EQ(b->textForamat->size.toInt(), 12);
    EXPECT_EQ(b->textForamat->color.toInt(), 0xFFFFFF);
}

TEST(ButtonWithLable, SetUIPlacesTheLabelOnTheButton) {
    struct Case {
        double skinW, skinH;      // arguments to setUI (0: absent)
        double wantW, wantH;      // the skin's size afterwards
        double labelH, wantY;
    } cases[] = {
        {0, 0, 100, 30, 20, 5},    // the skin's own size
        {80, 0, 100, 30, 20, 5},   // one size alone changes nothing
        {120, 40, 120, 40, 21, 9}, // both: the skin is resized; half of 19 truncates to 9
    };
    for (const Case& c : cases) {
        Ref<ButtonWithLable> b = make<ButtonWithLable>();
        b->setLable("重新备份");
        // Set after setLable, which derives the height from the text and would overwrite this
        // value.
        b->textLable->set_height(c.labelH);
        Ref<Shape> skin = box(100, 30);
        b->setUI(skin, nullptr, c.skinW, c.skinH);
        EXPECT_DOUBLE_EQ(skin->get_width(), c.wantW);
        EXPECT_DOUBLE_EQ(skin->get_height(), c.wantH);
        EXPECT_EQ(b->getChildAt(0), b->get_okBtn());
        EXPECT_DOUBLE_EQ(b->textLable->get_x(), 0);
        // y is half the height left over by the label, without its fraction: (30 - 20) / 2 = 5,
        // and (40 - 21) / 2 = 9.5 becomes 9.
        EXPECT_DOUBLE_EQ(b->textLable->get_y(), c.wantY);
        EXPECT_DOUBLE_EQ(b->textLable->get_width(), c.wantW);
        EXPECT_DOUBLE_EQ(b->get_width(), c.wantW);
        EXPECT_DOUBLE_EQ(b->get_height(), c.wantH);
        // Only an up skin: every state is that object.
        EXPECT_EQ(b->get_okBtn()->upState.get(), skin.get());
        EXPECT_EQ(b->get_okBtn()->overState.get(), skin.get());
        EXPECT_EQ(b->get_okBtn()->downState.get(), skin.get());
        EXPECT_EQ(b->get_okBtn()->hitTestState.get(), skin.get());
    }
}

TEST(ButtonWithLable, OverSkinServesOverDownAndHitTest) {
    Ref<ButtonWithLable> b = make<ButtonWithLable>();
    Ref<Shape> up = box(16, 16), over = box(16, 16, 0xBBBBBB);
    b->setUI(up, over);
    EXPECT_EQ(b->get_okBtn()->upState.get(), up.get());
    EXPECT_EQ(b->get_okBtn()->overState.get(), over.get());
    // The down and hit test states fall back to the over skin when one is given, and to the up
    // skin otherwise.
    EXPECT_EQ(b->get_okBtn()->downState.get(), over.get());
    EXPECT_EQ(b->get_okBtn()->hitTestState.get(), over.get());
    // A second setUI moves the button back to index 0, it is not added twice.
    b->setUI(up);
    EXPECT_EQ(b->get_numChildren(), 2);
    EXPECT_EQ(b->getChildAt(0), b->get_okBtn());
}

TEST(ButtonWithLable, SetLableChangesTextAndHeightButNotPlace) {
    Ref<ButtonWithLable> b = make<ButtonWithLable>();
    b->setLable("");
    // Even an empty text makes the label visible: visibility follows the call, not the content.
    EXPECT_TRUE(b->textLable->get_visible());
    EXPECT_EQ(b->get_label(), "");
    b->setLable("退出");
    b->setUI(box(100, 30));
    // This position was worked out in setUI from the old label height; the size 24 text below
    // changes the height but has to leave y alone.
    double y = b->textLable->get_y();
    Ref<TextFormat> f = make<TextFormat>(Dynamic("微软雅黑"), Dynamic(24), Dynamic(0x123456));
    b->setLable("更新失败，请重新更新", f);
    EXPECT_EQ(b->get_label(), "更新失败，请重新更新");
    EXPECT_DOUBLE_EQ(b->textLable->get_y(), y);
    EXPECT_DOUBLE_EQ(b->textLable->get_height(), b->get_txtHeight() + 5);
    EXPECT_GT(b->get_txtWidth(), 0);
    // The caller's format object is kept and centred.
    EXPECT_EQ(b->textForamat.get(), f.get());
    // setLable writes the alignment into the caller's own object, so a format shared between
    // labels changes for its other users too.
    EXPECT_EQ(f->align.toString(), "center");
    b->set_labelColor(0xFF0000);
    EXPECT_EQ(b->textLable->get_textColor(), 0xFF0000u);
}

TEST(ButtonWithLable, ClickOnTheLabelReachesTheButtonAndBubbles) {
    Ref<Stage> stage = make<Stage>(200, 100);
    Ref<ButtonWithLable> b = make<ButtonWithLable>();
    b->setLable("确定");
    b->setUI(box(100, 30));
    // With this offset the skin covers x 20 to 120 and y 10 to 40 on the stage, so (70, 25) hits
    // its centre and (190, 90) misses it.
    b->set_x(20);
    b->set_y(10);
    stage->addChild(b.get());
    int clicks = 0;
    Object* target = nullptr;
    b->addEventListener("click", closure([&](const DynArgs& a) {
        ++clicks;
        if (auto* e = a[0].as<Event>()) target = e->target.get();
        return Dynamic();
    }));
    // The middle of the label.
    e2e::click(stage.get(), 70, 25);
    EXPECT_EQ(clicks, 1);
    // The listener sits on b, yet the target is the inner button, which shows that the event
    // arrived by bubbling.
    EXPECT_EQ(target, b->get_okBtn());
    e2e::click(stage.get(), 190, 90);  // outside
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonWithLable, SetButtonMakesTheButtonByClass) {
    Ref<ButtonWithLable> b = make<ButtonWithLable>();
    b->setLable("x");
    b->setButton(SimpleButton::staticClass(), 0, 0);
    ASSERT_NE(b->get_okBtn(), nullptr);
    EXPECT_EQ(b->getChildAt(0), b->get_okBtn());
    b->dispose();
    // dispose drops b's references to the button and the label but does not take them out of the
    // child list.
    EXPECT_EQ(b->get_okBtn(), nullptr);
    EXPECT_EQ(b->textLable, nullptr);
    EXPECT_EQ(b->get_numChildren(), 2);  // the children stay
}

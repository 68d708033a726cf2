// The panel under the vector theme: the title kept while no title part exists and shown as
// soon as one arrives, the frame's flags, a panel without a skin that only stores its
// title, and pictures of the panel skin with clipped content, enabled and disabled.
#include "tests/ui/components/WindowSupport.h"
#include "ui/components/Panel.h"
#include "ui/components/Rect.h"
#include "ui/components/Button.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/skins/vector/AlertSkin.h"
#include "ui/skins/vector/PanelSkin.h"
#include "ui/skins/vector/TitleWindowCloseButtonSkin.h"
#include "ui/skins/vector/TitleWindowSkin.h"
#include "ui/text/Label.h"

using namespace windowtest;

namespace {
// Runs panels and their skins on the stage that WindowTest provides. Panel tests set properties
// first, then add the panel to sm and let the layout settle, because the themed skin and its parts
// are looked at only after that. What the panel stores is then compared with what its skin parts
// show. Two tests use skins directly, without a panel around them.
class PanelTest : public WindowTest {};

// The cast gives null when the part is not a Label, so the first test asserts on the result once
// before it reads the text.
Label* titleLabel(Panel* p) { return dynamic_cast<Label*>(p->titleDisplay.object()); }
}  // namespace

TEST_F(PanelTest, TheTitleWaitsForItsPartAndFollowsItAfterwards) {
    auto panel = make<Panel>();
    EXPECT_FALSE(panel->get_mouseEnabled());
    EXPECT_TRUE(panel->get_cacheAsBitmap());
    EXPECT_EQ(panel->get_title(), "");
    // No skin is attached yet, so the panel has to hold this text itself until a label exists; the
    // check after settling finds it there.
    panel->set_title("Before");
    EXPECT_FALSE(panel->titleDisplay);
    panel->set_width(200);
    panel->set_height(150);
    sm->addElement(panel.get());
    settleLayout();
    ASSERT_NE(dynamic_cast<PanelSkin*>(panel->get_skinObject().asObject()), nullptr);
    ASSERT_NE(titleLabel(panel.get()), nullptr);
    EXPECT_EQ(titleLabel(panel.get())->get_text(), "Before");
    // Compares identity, not likeness: the panel must adopt the very group its skin made, or
    // children added to the panel would land in a group that is not drawn.
    EXPECT_EQ(panel->contentGroup.get(), static_cast<PanelSkin*>(panel->get_skinObject().asObject())->contentGroup.get());

    panel->set_title("After");
    // No layout pass runs in between, so the setter itself must pass the text to an existing
    // label.
    EXPECT_EQ(titleLabel(panel.get())->get_text(), "After");
    // By name, as converted code writes it; a null title reaches the part as no text.
    panel->setField("title", Dynamic("标题"));
    EXPECT_EQ(panel->getField("title").toString(), "标题");
    EXPECT_EQ(titleLabel(panel.get())->get_text(), "标题");
    panel->setField("title", Dynamic());
    EXPECT_EQ(titleLabel(panel.get())->get_text(), "");

    // A new skin takes the kept title too.
    panel->set_title("Again");
    // The class value asks for a skin outright instead of leaving it to the theme. The title is
    // not set again afterwards, so the label can only get it from the panel's stored copy.
    panel->set_skinName(Dynamic(PanelSkin::staticClass()));
    settleLayout();
    EXPECT_EQ(titleLabel(panel.get())->get_text(), "Again");
}

TEST_F(PanelTest, WithoutASkinOnlyTheContentGroupExistsAndTheTitleIsStored) {
    Injector::set_mapClassDic(Dynamic());  // no theme rule, nor a theme made from one
    Injector::set_mapValueDic(Dynamic());
    // Cleared along with the two maps and before the panel is made, so that a theme held in this
    // static member cannot supply a skin either.
    SkinnableComponent::defaultTheme = nullptr;
    auto panel = make<Panel>();
    panel->set_title("Stored");
    sm->addElement(panel.get());
    settleLayout();
    EXPECT_FALSE(panel->titleDisplay);
    // The content group does not come from a skin: it exists here while titleDisplay stays empty.
    ASSERT_TRUE(panel->contentGroup);
    EXPECT_EQ(panel->get_title(), "Stored");
}

TEST_F(PanelTest, SkinPartsByNameTakeOnlyTheirClass) {
    auto skin = make<PanelSkin>();
    // A value of the wrong class is dropped without an error and the slot stays empty. The
    // contentGroup check below does the same the other way round, offering a Label where a Group
    // is needed.
    skin->setField("titleDisplay", Dynamic(make<Group>()));
    EXPECT_FALSE(skin->titleDisplay);
    auto label = make<Label>();
    skin->setField("titleDisplay", Dynamic(label));
    EXPECT_EQ(skin->titleDisplay.get(), label.get());
    skin->setField("contentGroup", Dynamic(label));
    EXPECT_FALSE(skin->contentGroup);
    // The skin was never on a stage and had no layout pass, so these minimums are in place from
    // construction.
    EXPECT_EQ(skin->get_minWidth(), 80);
    EXPECT_EQ(skin->get_minHeight(), 60);
}

TEST_F(PanelTest, PictureOfAPanelWithClippedContent) {
    // The panel sits away from the stage corner, leaving room for the shadow scan to the left of
    // the box; the at helper adds this offset, so the probes below use panel coordinates.
    constexpr int X = 50, Y = 40;
    auto panel = make<Panel>();
    panel->set_x(X);
    panel->set_y(Y);
    panel->set_width(200);
    panel->set_height(150);
    // Red content from 20 above the content area to 20 into it: only the lower half shows.
    auto red = make<Rect>();
    red->set_fillColor(0xFF0000);
    red->set_x(20);
    red->set_y(-20);
    red->set_width(60);
    red->set_height(40);
    panel->addElement(red.get());
    sm->addElement(panel.get());

    struct Look {
        const char* name;
        bool enabled;
        double alpha;
    } looks[] = {{"panel-normal", true, 1}, {"panel-disabled", false, 0.5}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        panel->set_enabled(look.enabled);
        // Must come before the skin is read: on the first pass nothing has settled the layout
        // since the panel was added. The second pass repaints the same panel after it is disabled.
        paintUiStage();
        savePicture(stage(), look.name);
        auto skin = static_cast<PanelSkin*>(panel->get_skinObject().asObject());
        EXPECT_EQ(skin->get_alpha(), look.alpha);
        auto at = [&](int x, int y) { return pixelAt(stage(), X + x, Y + y); };
        auto faded = [&](int c) {
            Rgb v = rgb(c);
            // Blends a channel over a white stage. At alpha 0.5, 0xD4 is 212 and gives 106 + 127.5
            // = 233.5, rounded to 234; at alpha 1 it stays 212.
            auto one = [&](int ch) { return int(std::lround(ch * look.alpha + 255 * (1 - look.alpha))); };
            return Rgb{one(v.r), one(v.g), one(v.b)};
        };
        EXPECT_TRUE(near(at(0, 75), faded(0xD4D4D4), 2));
        EXPECT_TRUE(near(at(100, 29), faded(0xDDDDDD), 2));
        EXPECT_TRUE(near(at(100, 30), faded(0xEEEEEE), 2));
        Rgb bar = at(100, 15);
        Rgb top = faded(0xF6F8F8), bottom = faded(0xE9EEEE);
        // The bar is shaded from top to bottom, so its middle is only held between the end
        // colours. Enabled, red may run from 233 - 2 to 246 + 2.
        EXPECT_TRUE(bar.r <= top.r + 2 && bar.r >= bottom.r - 2) << bar.r;
        EXPECT_TRUE(bar.b <= top.b + 2 && bar.b >= bottom.b - 2) << bar.b;
        // White blended over white stays 255 at either alpha, so no fading is needed.
        EXPECT_TRUE(near(at(100, 100), rgb(0xFFFFFF), 2));
        // The content: hidden above the separator, shown below it.
        EXPECT_TRUE(near(at(50, 40), faded(0xFF0000), 2));
        // The wide tolerance rejects even a partly red pixel. At half alpha the faded red is (255,
        // 128, 128), still more than 60 away from the pale bar in green and blue.
        EXPECT_FALSE(near(at(50, 20), faded(0xFF0000), 60));
        // The shadow shows below the box.
        int darkest = 255;
        // The box is 150 high and 200 wide, so the scan begins just under it and reaches 10 past
        // both sides. One pixel with green under 248 is enough to prove a shadow.
        for (int y = 151; y < 175; ++y)
            for (int x = -10; x < 210; ++x) darkest = std::min(darkest, at(x, y).g);
        EXPECT_LT(darkest, 0xF8);
    }
}

TEST_F(PanelTest, TheThreeSkinsHoldTheirPartsInOrderWithTheirConstraints) {
    auto panel = make<PanelSkin>();
    auto window = make<TitleWindowSkin>();
    auto alert = make<AlertSkin>();
    // The skins stand on the stage by themselves, with no host component to fill in texts or
    // states, so the values read below are the skins' own.
    for (Group* g : std::initializer_list<Group*>{panel.get(), window.get(), alert.get()}) stage()->addChild(g);
    settleLayout();
    auto kinds = [](Group* g) {
        std::vector<String> out;
        for (int i = 0; i < g->get_numElements(); ++i) {
            Object* e = g->getElementAt(i).object();
            // The shadow gets a fixed word through the cast; other elements are named by their
            // runtime class.
            out.push_back(dynamic_cast<RectangularDropShadow*>(e) ? "shadow" : e->getClass()->shortName());
        }
        return out;
    };
    EXPECT_EQ(kinds(panel.get()), (std::vector<String>{"shadow", "Group", "Label"}));
    EXPECT_EQ(kinds(window.get()), (std::vector<String>{"shadow", "Group", "Label", "Group", "Button"}));
    EXPECT_EQ(kinds(alert.get()),
              (std::vector<String>{"Label", "shadow", "Group", "Label", "Group", "Button", "Group"}));
    // The list above holds two Labels, which the class names cannot tell apart; this pins the
    // first one as the message text and not the title.
    EXPECT_EQ(alert->getElementAt(0).object(), static_cast<Object*>(alert->contentDisplay.get()));

    Group* content = window->contentGroup.get();
    EXPECT_EQ(content->get_top(), 30);
    EXPECT_EQ(content->get_left(), 1);
    EXPECT_EQ(content->get_right(), 1);
    EXPECT_EQ(content->get_bottom(), 1);
    EXPECT_TRUE(content->get_clipAndEnableScrolling());
    EXPECT_EQ(window->titleDisplay->get_minHeight(), 28);
    EXPECT_EQ(window->titleDisplay->get_maxDisplayedLines(), 1);
    EXPECT_EQ(window->titleDisplay->get_textAlign(), "center");
    EXPECT_EQ(window->moveArea->get_height(), 30);
    EXPECT_EQ(window->closeButton->get_right(), 7);
    EXPECT_EQ(window->closeButton->get_top(), 7);
    EXPECT_EQ(window->closeButton->get_skinName().asClass(), TitleWindowCloseButtonSkin::staticClass());

    EXPECT_EQ(alert->get_minWidth(), 170);
    EXPECT_EQ(alert->get_maxWidth(), 310);
    EXPECT_EQ(alert->get_minHeight(), 100);
    // The text ends 36 above the bottom edge and the button row sits 10 above it, which leaves 26
    // for the buttons.
    EXPECT_EQ(alert->contentDisplay->get_bottom(), 36);
    EXPECT_EQ(alert->contentDisplay->get_padding(), 10);
    EXPECT_EQ(alert->contentDisplay->get_verticalAlign(), "middle");
    EXPECT_EQ(alert->firstButton->get_label(), "确定");
    EXPECT_EQ(alert->secondButton->get_label(), "取消");
    // The row is reached through a button's parent, and both casts are asserted because the checks
    // after them dereference the result.
    auto* row = dynamic_cast<Group*>(alert->firstButton->get_parent());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->get_bottom(), 10);
    EXPECT_EQ(row->get_horizontalCenter(), 0);
    auto* layout = dynamic_cast<HorizontalLayout*>(row->get_layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->get_gap(), 10);
    EXPECT_EQ(layout->get_paddingLeft(), 20);
    EXPECT_EQ(layout->get_paddingRight(), 20);
    EXPECT_EQ(layout->get_horizontalAlign(), "center");
}

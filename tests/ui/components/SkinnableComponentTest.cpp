// The skinnable component: skin parts copied in and announced in declared order and
// cleared on a swap, the theme's default skin, the skin state pushed in the properties pass
// with the grey filter for skins without a "disabled" look, the mouse flags, and the skin
// layout of a control that shows its own children.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "kit/filters/BlurFilter.h"
#include "kit/filters/ColorMatrixFilter.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/SkinnableComponent.h"
#include "ui/components/StateSkin.h"
#include "ui/components/supportClasses/Skin.h"
#include "ui/components/supportClasses/SkinBasicLayout.h"
#include "ui/core/Injector.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/core/Theme.h"
#include "ui/events/SkinPartEvent.h"
#include "ui/skins/vector/ButtonSkin.h"

namespace {
// A display skin offering two parts as fields and a third only in "dynamicProperties".
class PartsSkin : public Skin {
    RT_CLASS(PartsSkin)
public:
    Ref<UIComponent> first = make<UIComponent>();
    Ref<UIComponent> second = make<UIComponent>();
    // "third" is no member and is not registered as a field, so it can only be found by looking
    // inside this object. That covers the second place a part may come from.
    Ref<DynamicObject> dynamicProperties = DynamicObject::of({{"third", Dynamic(make<UIComponent>())}});
};
// Has the same parts as PartsSkin but is a class of its own, so a swap between the two is a real
// change of skin. Since a cast to PartsSkin accepts both, the tests that must tell them apart cast
// to this class.
class OtherPartsSkin : public PartsSkin {
    RT_CLASS(OtherPartsSkin)
};
// A skin that is no display object, with size hints.
class WideStateSkin : public StateSkin {
    RT_CLASS(WideStateSkin)
public:
    WideStateSkin() {
        width = 99.2;
        minWidth = 120;
    }
};

// A control with three declared parts (declared in another order than the fields).
class PartsHost : public SkinnableComponent {
    RT_CLASS(PartsHost)
public:
    // These start out null, which leaves them free for the skin's parts. A slot that is already
    // filled keeps its object when a skin arrives.
    Ref<Object> first, second, third;
    Ref<Object> helper = make<DynamicObject>();  // an object field that is no part
    int createdParts = 0, removedParts = 0;
    std::vector<String> log;  // "+name" / "-name" per announcement
    PartsHost() {
        // Builds one listener per sign. The closure keeps the bare `sign` pointer, which is sound
        // because the callers pass string literals, and these live as long as the program.
        auto record = [this](const char* sign) {
            return make<Closure>([this, sign](const DynArgs& a) {
                auto* e = a[0].as<SkinPartEvent>();
                // The part name is optional. An event without one is logged as "+?" or "-?", so
                // the comparison of the log fails with a readable entry.
                log.push_back(sign + e->partName.value_or("?"));
                return Dynamic();
            });
        };
        // Listening starts in the constructor, before any skin name can be set, so the
        // announcements of the very first skin are logged too.
        addEventListener(SkinPartEvent::PART_ADDED, record("+"));
        addEventListener(SkinPartEvent::PART_REMOVED, record("-"));
    }
    // Both overrides only count their calls and build nothing, so the part fields stay null in a
    // host without a skin.
    void createSkinParts() override { ++createdParts; }
    void removeSkinParts() override { ++removedParts; }
    // The key under which a theme looks up the default skin. The theme test maps its skin to this
    // same class, so the two must stay equal.
    Dynamic get_hostComponentKey() override { return Dynamic(staticClass()); }
};
}  // namespace

RT_REGISTER_CLASS(PartsSkin, "test.skinnable.PartsSkin", Skin) {
    b.field("first", &PartsSkin::first);
    b.field("second", &PartsSkin::second);
    b.field("dynamicProperties", &PartsSkin::dynamicProperties);
}
// Registers no fields of its own: the parts are found through the registration of the parent
// class, as the swap test shows by expecting all three from this skin.
RT_REGISTER_CLASS(OtherPartsSkin, "test.skinnable.OtherPartsSkin", PartsSkin) {}
RT_REGISTER_CLASS(WideStateSkin, "test.skinnable.WideStateSkin", StateSkin) {}
RT_REGISTER_CLASS(PartsHost, "test.skinnable.PartsHost", SkinnableComponent) {
    b.field("first", &PartsHost::first);
    b.field("second", &PartsHost::second);
    b.field("third", &PartsHost::third);
    b.field("helper", &PartsHost::helper);
    // The log can match the expected "second, first, third" only if this list sets the order,
    // since the fields are registered first, second, third. "helper" is registered but left out
    // here, which is what makes it an ordinary field.
    SkinPartUtil::declareSkinParts(b.info(), {"second", "first", "third"});
}

namespace {
class SkinnableComponentTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
    // A control on the stage, created and validated, with the given skin name (null: none).
    static Ref<PartsHost> shown(const Dynamic& skinName, double w = NAN, double h = NAN) {
        auto host = make<PartsHost>();
        if (!skinName.isNull()) host->set_skinName(skinName);
        if (!std::isnan(w)) host->set_width(w);
        if (!std::isnan(h)) host->set_height(h);
        uiTestStage()->addChild(host.get());
        settleLayout();
        return host;
    }
    static std::vector<String> strings(std::initializer_list<const char*> items) {
        return std::vector<String>(items.begin(), items.end());
    }
};

TEST_F(SkinnableComponentTest, PartsArriveInDeclaredOrderAndASwapClearsThemAllFirst) {
    auto host = shown(Dynamic(PartsSkin::staticClass()));
    auto* skin = dynamic_cast<PartsSkin*>(host->get_skin());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(host->log, strings({"+second", "+first", "+third"}));
    EXPECT_EQ(host->first.get(), skin->first.get());
    EXPECT_EQ(host->third.get(), skin->dynamicProperties->getField("third").asObject());
    EXPECT_EQ(skin->get_hostComponent().get(), host.get());
    EXPECT_EQ(host->get_skinObject().asObject(), skin);
    EXPECT_TRUE(host->getField("layout_").isNull());  // a display skin lays itself out
    Ref<Object> helper = host->helper;

    // `skin` is a bare pointer. This reference keeps the old skin alive once the host lets go of
    // it, so that its host and parent can still be read after the swap.
    Ref<PartsSkin> oldSkin(skin);
    host->log.clear();
    host->set_skinName(Dynamic(OtherPartsSkin::staticClass()));
    settleLayout();
    // All three removals come before the first addition, so a listener never sees parts of both
    // skins mixed.
    EXPECT_EQ(host->log, strings({"-second", "-first", "-third", "+second", "+first", "+third"}));
    ASSERT_EQ(host->get_numChildren(), 1);
    auto* newSkin = dynamic_cast<OtherPartsSkin*>(host->getChildAt(0));
    ASSERT_NE(newSkin, nullptr);
    EXPECT_EQ(host->get_skin(), newSkin);
    EXPECT_EQ(host->get_skinName().asClass(), OtherPartsSkin::staticClass());
    EXPECT_EQ(host->first.get(), newSkin->first.get());
    EXPECT_EQ(oldSkin->get_hostComponent(), nullptr);
    EXPECT_EQ(oldSkin->get_parent(), nullptr);
    EXPECT_EQ(host->helper, helper);  // fields that are no parts are left alone
}

TEST_F(SkinnableComponentTest, APrefilledPartIsAnnouncedOnlyWhenTheSkinGoes) {
    auto host = make<PartsHost>();
    auto own = make<UIComponent>();
    // Must be filled before the skin name is set: an occupied slot is neither overwritten nor
    // announced, hence no "+first" below.
    host->first = own;
    host->set_skinName(Dynamic(PartsSkin::staticClass()));
    uiTestStage()->addChild(host.get());
    settleLayout();
    EXPECT_EQ(host->log, strings({"+second", "+third"}));
    EXPECT_EQ(host->first.get(), own.get());

    host->log.clear();
    // No layout pass follows: taking the skin away works at once. "-first" is logged although
    // "+first" never was, and the host's own object is cleared from the slot like any part that
    // came from the skin.
    host->set_skinName(Dynamic());
    EXPECT_EQ(host->log, strings({"-second", "-first", "-third"}));
    EXPECT_EQ(host->first, nullptr);
    EXPECT_EQ(host->get_skin(), nullptr);
    EXPECT_EQ(host->get_numChildren(), 0);
}

TEST_F(SkinnableComponentTest, WithoutSkinTheControlMakesItsOwnPartsOnceAndLaysThemOut) {
    auto host = shown(Dynamic());
    EXPECT_EQ(host->createdParts, 1);
    EXPECT_TRUE(host->getField("hasCreatedSkinParts").toBool());
    ASSERT_FALSE(host->getField("layout_").isNull());
    EXPECT_EQ(host->getField("layout_").as<SkinBasicLayout>()->get_target().get(), host.get());
    // Forces another properties pass. The count must stay at 1, because the parts already made are
    // remembered in hasCreatedSkinParts.
    host->invalidateSkinState();
    settleLayout();
    EXPECT_EQ(host->createdParts, 1);

    // Naming a skin gives up the self-made parts and the control's own layout inside the setter,
    // so the checks need no settleLayout().
    host->set_skinName(Dynamic(PartsSkin::staticClass()));
    EXPECT_EQ(host->removedParts, 1);
    EXPECT_FALSE(host->getField("hasCreatedSkinParts").toBool());
    EXPECT_TRUE(host->getField("layout_").isNull());
}

TEST_F(SkinnableComponentTest, TheThemesSkinIsNoExplicitSkinName) {
    auto theme = make<Theme>();
    theme->mapSkin(Dynamic(PartsHost::staticClass()), Dynamic(PartsSkin::staticClass()));
    // The theme must be mapped before shown(), because the default skin is looked up while the
    // host is being put on the stage and laid out.
    Injector::mapValue(Dynamic(Theme::staticClass()), Dynamic(theme));
    auto themed = shown(Dynamic());
    EXPECT_NE(dynamic_cast<PartsSkin*>(themed->get_skin()), nullptr);
    EXPECT_FALSE(themed->skinNameExplicitlySet);
    // A skin from the theme counts as a skin, so the control makes no parts itself.
    EXPECT_EQ(themed->createdParts, 0);
    EXPECT_EQ(SkinnableComponent::defaultTheme.get(), theme.get());

    // The theme still maps PartsSkin to this host class, so getting OtherPartsSkin shows that a
    // name set on the control wins.
    auto chosen = shown(Dynamic(OtherPartsSkin::staticClass()));
    EXPECT_NE(dynamic_cast<OtherPartsSkin*>(chosen->get_skin()), nullptr);
    EXPECT_TRUE(chosen->skinNameExplicitlySet);
}

TEST_F(SkinnableComponentTest, TheSkinStateArrivesOnceInTheNextPropertiesPass) {
    auto host = shown(Dynamic(ButtonSkin::staticClass()));
    auto* skin = dynamic_cast<ButtonSkin*>(host->get_skin());
    ASSERT_NE(skin, nullptr);
    int stateChanges = 0;
    // Attached after shown(), so the state set during the first layout is not counted.
    host->addEventListener("stateChanged", make<Closure>([&](const DynArgs&) {
                               ++stateChanges;
                               return Dynamic();
                           }));
    host->set_enabled(false);
    // A second request on top of the one made by set_enabled(). Both are merged into a single push
    // in the pass, hence one stateChanged event.
    host->invalidateSkinState();
    EXPECT_NE(skin->get_currentState(), "disabled");  // not before the pass
    settleLayout();
    EXPECT_EQ(skin->get_currentState(), "disabled");
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(host->getCurrentSkinState(), "disabled");
}

// Disabling: the grey matrix only for a skin without a "disabled" look; the control's own
// filters come back exactly when it is enabled again.
TEST_F(SkinnableComponentTest, GreyFilterOnlyForSkinsWithoutADisabledLook) {
    struct Case {
        const char* name;
        ClassInfo* skin;
        bool grey;
    };
    const Case cases[] = {{"no disabled state", PartsSkin::staticClass(), true},
                          {"own disabled look", ButtonSkin::staticClass(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = shown(Dynamic(c.skin));
        // The control's own filter. While the grey filter is on it takes the place of this list
        // rather than joining it, so the length stays 1 in both cases.
        host->set_filters(Array::of({Dynamic(make<BlurFilter>(3, 5))}).get());
        host->set_enabled(false);
        settleLayout();
        Ref<Array> filters = host->get_filters();
        ASSERT_EQ(filters->length(), 1);
        if (c.grey) {
            auto* grey = filters->items[0].as<ColorMatrixFilter>();
            ASSERT_NE(grey, nullptr);
            // The red, green and blue rows are the same, so all three outputs are equal, which is
            // grey. The weights add up to 1, so white stays white, while pure red 255 becomes
            // about 79 in each channel. With five values per row, the green row starts at index 5,
            // and index 18 is row 3, column 3: alpha from alpha.
            const double rows[] = {0.3086, 0.6094, 0.082, 0, 0};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 5; ++col) EXPECT_DOUBLE_EQ(grey->m[row * 5 + col], rows[col]);
            EXPECT_DOUBLE_EQ(grey->m[18], 1);  // alpha passes
            EXPECT_TRUE(host->getField("grayFilterIsSet").toBool());
        } else {
            EXPECT_NE(filters->items[0].as<BlurFilter>(), nullptr);
            EXPECT_EQ(dynamic_cast<ButtonSkin*>(host->get_skin())->get_currentState(), "disabled");
        }
        host->set_enabled(true);
        settleLayout();
        filters = host->get_filters();
        ASSERT_EQ(filters->length(), 1);
        auto* blur = filters->items[0].as<BlurFilter>();
        ASSERT_NE(blur, nullptr);
        // The two blur values differ, so a filter restored with its axes exchanged would be
        // noticed.
        EXPECT_EQ(blur->blurX, 3);
        EXPECT_EQ(blur->blurY, 5);
        EXPECT_FALSE(host->getField("grayFilterIsSet").toBool());
        uiTestStage()->removeChild(host.get());
    }
    // The grey list: one filter built from 25 values, of which the kit reads the first 20.
    Ref<Array> grey = SkinnableComponent::get_grayFilters();
    ASSERT_EQ(grey->length(), 1);
    // Two calls give the same array, so it is shared: changing it in place would show up for every
    // holder.
    EXPECT_EQ(SkinnableComponent::get_grayFilters().get(), grey.get());
}

TEST_F(SkinnableComponentTest, MouseFlagsFollowEnabledAndRememberRequests) {
    auto host = shown(Dynamic(PartsSkin::staticClass()));
    EXPECT_TRUE(host->get_mouseChildren());
    EXPECT_TRUE(host->getField("explicitMouseChildren").toBool());

    host->set_enabled(false);
    EXPECT_FALSE(host->get_mouseEnabled());
    EXPECT_FALSE(host->get_mouseChildren());
    // While the control is disabled the setters store the request and leave the actual flags off.
    // Enabling then applies what was stored: mouseEnabled false, mouseChildren true.
    host->set_mouseEnabled(false);  // remembered only
    host->set_mouseChildren(true);
    EXPECT_FALSE(host->get_mouseChildren());
    host->set_enabled(true);
    EXPECT_FALSE(host->get_mouseEnabled());
    EXPECT_TRUE(host->get_mouseChildren());

    host->set_mouseEnabled(true);
    // With the automatic rule off, disabling no longer touches the flags, so both keep the
    // requested true.
    host->set_autoMouseEnabled(false);
    host->set_enabled(false);
    EXPECT_TRUE(host->get_mouseEnabled());
    EXPECT_TRUE(host->get_mouseChildren());
    host->set_autoMouseEnabled(true);  // applies the rule at once
    EXPECT_FALSE(host->get_mouseEnabled());
    host->set_autoMouseEnabled(false);  // restores the requests whatever the state
    EXPECT_TRUE(host->get_mouseEnabled());
    // Through reflection too: the kit's property reaches the override.
    host->set_autoMouseEnabled(true);
    // The control is disabled here and the stored request is true. If this write went past the
    // override, the request would stay true and enabling would switch the flag back on.
    host->setField("mouseEnabled", Dynamic(false));
    host->set_enabled(true);
    EXPECT_FALSE(host->get_mouseEnabled());
}

// Children of a control without a display skin, placed by their constraints.
TEST_F(SkinnableComponentTest, SkinLayoutPlacesChildrenByConstraints) {
    // NAN means that a constraint is not set.
    struct Case {
        const char* name;
        double left, right, horizontalCenter, percentWidth, explicitWidth;
        double wantX, wantWidth;
    };
    // Worked out for a box 100 wide. Left and right: 100 - 10 - 10 = 80 wide at x 10. Centre: (100
    // - 30) / 2 - 5 = 30. Percent: 150 is cut to 100, so the child fills the box from x 0. Right
    // only: 100 - 15 - 20 = 65.
    const Case cases[] = {
        {"left and right", 10, 10, NAN, NAN, NAN, 10, 80},
        {"centre -5", NAN, NAN, -5, NAN, 30, 30, 30},
        {"percent 150 caps at the box", NAN, NAN, NAN, 150, NAN, 0, 100},
        {"right only", NAN, 15, NAN, NAN, 20, 65, 20},
    };
    auto host = shown(Dynamic(), 100, 40);
    std::vector<Ref<UIComponent>> children;
    for (const Case& c : cases) {
        auto child = make<UIComponent>();
        child->set_left(c.left);
        child->set_right(c.right);
        child->set_horizontalCenter(c.horizontalCenter);
        child->set_percentWidth(c.percentWidth);
        // Set only where the case gives a width; elsewhere the width has to come from the
        // constraints.
        if (!std::isnan(c.explicitWidth)) child->set_width(c.explicitWidth);
        child->set_height(10);
        host->addToDisplayList(child.get());
        children.push_back(child);
    }
    settleLayout();
    for (size_t i = 0; i < children.size(); ++i) {
        // Children were added in the order of the cases, so the same index finds the expected
        // values.
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(children[i]->get_x(), cases[i].wantX);
        EXPECT_EQ(children[i]->get_width(), cases[i].wantWidth);
    }
}

TEST_F(SkinnableComponentTest, SkinLayoutMeasuresChildrenWithTheirConstraints) {
    auto host = shown(Dynamic());
    auto child = make<UIComponent>();
    child->set_width(20.4);
    child->set_height(7);
    child->set_left(5);
    child->set_verticalCenter(-3);
    host->addToDisplayList(child.get());
    settleLayout();
    // Width: left 5 + 20.4 = 25.4, rounded up to 26. Height: an offset of 3 from the centre needs
    // 3 more on both sides, so 7 + 2 * 3 = 13; in that box the child starts at (13 - 7) / 2 - 3 =
    // 0 and just fits.
    EXPECT_EQ(host->get_measuredWidth(), 26);
    EXPECT_EQ(host->get_measuredHeight(), 13);
    // No width was set on the host, so the measured one becomes the actual one.
    EXPECT_EQ(host->get_width(), 26);

    // A child out of the layout counts for nothing.
    child->set_includeInLayout(false);
    settleLayout();
    EXPECT_EQ(host->get_measuredWidth(), 0);
}

TEST_F(SkinnableComponentTest, ASkinThatIsNoDisplayObjectMeasuresByItsSizeHints) {
    auto host = shown(Dynamic(WideStateSkin::staticClass()));
    // get_skin() answers only for display skins; get_skinObject() returns the skin of either kind,
    // so code that must handle both has to ask the latter.
    EXPECT_EQ(host->get_skin(), nullptr);
    ASSERT_NE(host->get_skinObject().as<WideStateSkin>(), nullptr);
    EXPECT_FALSE(host->getField("layout_").isNull());  // the skin's elements are the control's children
    // A skin that is no display object still counts as a skin, so the control does not fall back
    // to making its own parts.
    EXPECT_EQ(host->createdParts, 0);
    EXPECT_EQ(host->get_measuredWidth(), 120);  // 99.2 rounds up to 100, raised to minWidth
    EXPECT_EQ(host->get_measuredHeight(), 0);    // no height hint: what the layout measured
}
}  // namespace

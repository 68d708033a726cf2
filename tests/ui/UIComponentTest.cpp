/*
 * Checks the base UI component: its defaults, reflection, measuring, sizing, events, place in the
 * display tree and initialisation. Most tests build a component, change it and let settleLayout()
 * run the deferred passes, then compare getters, reflected flags or counters. Setters largely mark
 * flags that a later pass acts on, so whether a check stands before or after settling is part of
 * what it tests. The fixture clears the shared stage around each test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "UiTestStage.h"
#include "runtime/Bind.h"
#include "ui/core/ILayoutElement.h"
#include "ui/core/ITranslator.h"
#include "ui/core/IViewport.h"
#include "ui/events/MoveEvent.h"
#include "ui/events/ResizeEvent.h"
#include "ui/managers/ISystemManager.h"

namespace {
// The counters reveal how often the layout calls each hook, and mw and mh let a test choose what
// gets measured. Both are plain fields, so writing them invalidates nothing by itself.
class Measured : public UIComponent {
public:
    int measures = 0, displays = 0;
    double mw = 20, mh = 10;
    void measure() override {
        ++measures;
        set_measuredWidth(mw);
        set_measuredHeight(mh);
    }
    // If the call below queued another pass, displays would go past the 1 that
    // MeasureOnceAndLimits expects.
    void updateDisplayList(double, double) override {
        ++displays;
        invalidateDisplayList();  // absorbed
    }
};
// A UI property's field is reached through its accessors or by name; what follows the
// property in the class stays public.
template <class T>
concept ReachesMinWidth = requires(T& c) { c._minWidth; };
// The check goes through a template concept because only there does an inaccessible member yield
// false; written directly, the same expression would stop the build. Making _minWidth public turns
// the concept true and fails this line.
static_assert(!ReachesMinWidth<UIComponent>);
static_assert(requires(UIComponent& c) {
    c.get_minWidth();
    c.set_minWidth(1.0);
    c.setIncludeInLayoutQuietly(false);
});

class UIComponentFakeSystemManager : public UIComponent, public ISystemManager {
public:
    IContainer* get_toolTipContainer() override { return nullptr; }
    IContainer* get_cursorContainer() override { return nullptr; }
    IContainer* get_popUpContainer() override { return nullptr; }
    // Both bases declare get_stage(), so this override settles which one answers and forwards to
    // the component's own stage.
    Stage* get_stage() const override { return UIComponent::get_stage(); }
};

// The listener is attached only while action runs, so just the events sent synchronously are
// counted. One that waits for a layout pass is missed unless action settles the layout itself.
int countEvents(EventDispatcher* d, const String& type, std::function<void()> action) {
    int n = 0;
    Ref<Function> l = closure([&](const DynArgs&) {
        ++n;
        return Dynamic();
    });
    d->addEventListener(type, l);
    action();
    d->removeEventListener(type, l);
    return n;
}
}  // namespace

class UIComponentTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(UIComponentTest, Defaults) {
    auto c = make<UIComponent>();
    EXPECT_EQ(c->get_toolTipPosition(), "mouse");
    EXPECT_TRUE(c->get_enabled());
    EXPECT_TRUE(c->get_includeInLayout());
    EXPECT_EQ(c->get_maxWidth(), 10000);
    EXPECT_EQ(c->get_maxHeight(), 10000);
    EXPECT_EQ(c->get_minWidth(), 0);
    EXPECT_EQ(c->get_measuredWidth(), 0);
    // NaN stands for "not set" in these properties, which keeps 0 available as a real value.
    EXPECT_TRUE(std::isnan(c->get_explicitWidth()) && std::isnan(c->get_left()) && std::isnan(c->get_percentWidth()));
    EXPECT_EQ(c->get_nestLevel(), 0);
    EXPECT_FALSE(c->get_focusEnabled());
    EXPECT_EQ(c->get_width(), 0);  // actual width NaN reads 0
    // Reflection by path and name.
    Ref<Object> byName = ClassRegistry::find("org.zavevuzo.kivUI.core.UIComponent")->create({});
    EXPECT_EQ(byName->getField("maxWidth").toNumber(), 10000);
    byName->setField("minWidth", Dynamic(5));
    // The private field is readable by name although C++ code outside the class cannot reach it.
    EXPECT_EQ(byName->getField("_minWidth").toNumber(), 5);
    // A new component starts out invalid, so its first layout measures it without being asked.
    EXPECT_TRUE(byName->getField("invalidateSizeFlag").toBool());
}

TEST_F(UIComponentTest, InterfaceMembership) {
    auto c = make<UIComponent>();
    Dynamic d(c);
    for (const char* path : {"org.zavevuzo.kivUI.core.IUIComponent", "org.zavevuzo.kivUI.core.IVisualElement",
                             "org.zavevuzo.kivUI.core.ILayoutElement", "org.zavevuzo.kivUI.managers.ILayoutManagerClient",
                             "org.zavevuzo.kivUI.core.IInvalidating", "org.zavevuzo.kivUI.managers.IToolTipManagerClient"})
        EXPECT_TRUE(d.isOf(ClassRegistry::find(path))) << path;
    EXPECT_FALSE(d.isOf(IViewport::staticClass()));
    EXPECT_FALSE(d.isOf(ITranslator::staticClass()));
    // Values set on the class must be visible through the interface pointer, which shows that both
    // lead to the same accessors.
    IVisualElement* v = c.get();
    c->set_name("named");
    EXPECT_EQ(v->get_width(), 0);
    EXPECT_EQ(v->get_name(), "named");
    // The interface's method table in dispatch order, callable by name.
    const auto& members = ILayoutElement::staticClass()->ownMembers();
    // The position is part of the check: moving a declaration within the interface shifts the
    // indexes.
    EXPECT_EQ(members[5].name, "set_maxWidth");
    EXPECT_EQ(members.back().name, "setLayoutBoundsPosition");
}

TEST_F(UIComponentTest, MeasureOnceAndLimits) {
    auto c = make<Measured>();
    uiTestStage()->addChild(c.get());
    // Two requests before the pass must collapse into one measure.
    c->invalidateSize();
    c->invalidateSize();
    settleLayout();
    EXPECT_EQ(c->measures, 1);
    EXPECT_EQ(c->displays, 1);
    struct Case { double minW, maxW, measured, expected; };
    // Each row gives minimum, maximum, measured and expected width. The minimum lifts 20 to 50,
    // but with a maximum of 30 the maximum wins; a maximum of 10 cuts 20 to 10; a NaN measurement
    // passes through both limits unchanged.
    for (Case k : {Case{50, 10000, 20, 50}, Case{50, 30, 20, 30}, Case{0, 10, 20, 10}, Case{0, 10000, NAN, NAN}}) {
        c->mw = k.measured;
        // Every row changes at least one limit from the row before, and that is the only change
        // announced to the component before validateNow().
        c->set_minWidth(k.minW);
        c->set_maxWidth(k.maxW);
        c->validateNow();
        if (std::isnan(k.expected)) EXPECT_TRUE(std::isnan(c->get_measuredWidth()));
        else EXPECT_EQ(c->get_measuredWidth(), k.expected) << k.minW << "/" << k.maxW;
    }
}

TEST_F(UIComponentTest, SizeSettersAndLayoutBounds) {
    auto parent = make<Measured>();
    auto c = make<Measured>();
    parent->addChild(c.get());
    uiTestStage()->addChild(parent.get());
    settleLayout();
    c->set_width(100);
    EXPECT_EQ(c->get_explicitWidth(), 100);
    EXPECT_TRUE(c->getField("invalidatePropertiesFlag").toBool() && c->getField("invalidateDisplayListFlag").toBool());
    EXPECT_TRUE(parent->getField("invalidateSizeFlag").toBool());
    settleLayout();
    // Writing the width it already has must not invalidate anything, otherwise repeated
    // assignments would cost a layout each.
    c->set_width(100);
    EXPECT_FALSE(c->getField("invalidatePropertiesFlag").toBool());
    // NaN withdraws the explicit width: the getter reads 0 and the size is marked for measuring
    // again.
    c->set_width(NAN);
    EXPECT_EQ(c->get_width(), 0);
    EXPECT_TRUE(c->getField("invalidateSizeFlag").toBool());
    settleLayout();

    // scaleX 2, measured 50: preferred 100; layout 200 x NaN gives actual 100 and the preferred height.
    c->mw = 50;
    c->set_scaleX(2);
    c->invalidateSize();
    settleLayout();
    EXPECT_EQ(c->get_preferredWidth(), 100);
    // Layout sizes include the scale, so 200 becomes an actual width of 200 / 2 = 100. NaN leaves
    // the height to the preferred size, and only the width counts as set by the layout.
    c->setLayoutBoundsSize(200, NAN);
    EXPECT_EQ(c->getField("_width").toNumber(), 100);
    EXPECT_EQ(c->getField("_height").toNumber(), c->get_preferredHeight() / c->get_scaleY());
    EXPECT_TRUE(c->getField("layoutWidthExplicitlySet").toBool() && !c->getField("layoutHeightExplicitlySet").toBool());

    // Mirrored: scaleX -1, layout-bounds width 40, position 10 puts x at 50.
    auto m = make<UIComponent>();
    m->set_scaleX(-1);
    // With a scale of -1 the actual width is -40 / -1 = 40. The component then extends to the left
    // of x, so a left edge at 10 needs x = 10 + 40.
    m->setLayoutBoundsSize(-40, NAN);
    EXPECT_EQ(m->get_layoutBoundsWidth(), 40);
    int moves = countEvents(m.get(), "move", [&] { m->setLayoutBoundsPosition(10, 0); });
    EXPECT_EQ(m->get_x(), 50);
    EXPECT_EQ(m->get_layoutBoundsX(), 10);
    EXPECT_EQ(moves, 1);
    // Repeating the same position must not send another move event.
    EXPECT_EQ(countEvents(m.get(), "move", [&] { m->setLayoutBoundsPosition(10, 0); }), 0);
}

TEST_F(UIComponentTest, MoveAndResizeEventsCarryOldValues) {
    auto c = make<Measured>();
    // Both start at 0, so the NaN seen after the first pass can only have come from an event.
    double oldX = 0, oldW = 0;
    Ref<Function> onMove = closure([&](const DynArgs& a) {
        oldX = a[0].as<MoveEvent>()->oldX;
        return Dynamic();
    });
    Ref<Function> onResize = closure([&](const DynArgs& a) {
        oldW = a[0].as<ResizeEvent>()->oldWidth;
        return Dynamic();
    });
    c->addEventListener("move", onMove);
    c->addEventListener("resize", onResize);
    uiTestStage()->addChild(c.get());
    settleLayout();
    EXPECT_TRUE(std::isnan(oldX));  // the first properties pass reports a move from NaN
    c->set_x(30);
    settleLayout();
    EXPECT_EQ(oldX, 0);
    // No settling follows, because setActualSize() sends the resize event directly; the old width
    // is the 20 that was measured.
    c->setActualSize(80, 10);
    EXPECT_EQ(oldW, 20);
}

TEST_F(UIComponentTest, ToolTipEnabledAndPropertyChange) {
    auto c = make<UIComponent>();
    // Two equal assignments in a row count as one change.
    EXPECT_EQ(countEvents(c.get(), "toolTipChanged", [&] {
                  c->set_toolTip(Dynamic("tip"));
                  c->set_toolTip(Dynamic("tip"));
              }), 1);
    auto d = make<UIComponent>();
    EXPECT_EQ(countEvents(d.get(), "toolTipChanged", [&] { d->set_toolTip(Dynamic("")); }), 1);  // null to "" changes
    EXPECT_EQ(countEvents(c.get(), "enabledChanged", [&] { c->set_enabled(true); }), 0);
    EXPECT_EQ(countEvents(c.get(), "enabledChanged", [&] { c->set_enabled(false); }), 1);
    int changes = countEvents(c.get(), "propertyChange", [&] { c->dispatchPropertyChangeEvent("a", Dynamic(1), Dynamic(2)); });
    EXPECT_EQ(changes, 1);
}

TEST_F(UIComponentTest, NestLevelOwnerAndSystemManager) {
    auto sm = make<UIComponentFakeSystemManager>();
    auto plain = make<Sprite>();
    auto c = make<UIComponent>();
    auto leaf = make<UIComponent>();
    // The search for a system manager starts at the component itself, so a system manager finds
    // itself.
    EXPECT_EQ(sm->get_systemManager(), sm.get());
    EXPECT_EQ(c->get_systemManager(), nullptr);
    plain->addChild(c.get());
    EXPECT_EQ(c->get_systemManager(), nullptr);  // not cached: resolves again later
    sm->addChild(plain.get());
    EXPECT_EQ(c->get_systemManager(), sm.get());
    c->addChild(leaf.get());
    // The parent sits under a plain sprite and has level 0, hence 1 for the leaf.
    EXPECT_EQ(leaf->get_nestLevel(), 1);
    EXPECT_EQ(leaf->get_owner(), c.get());
    auto other = make<Object>();
    // An owner set explicitly takes precedence over the parent and survives removal, while the
    // nest level and the cached system manager are cleared.
    leaf->ownerChanged(other.get());
    EXPECT_EQ(leaf->get_owner(), other.get());
    EXPECT_EQ(leaf->get_systemManager(), sm.get());
    c->removeChild(leaf.get());
    EXPECT_EQ(leaf->get_nestLevel(), 0);
    EXPECT_EQ(leaf->get__systemManager().get(), nullptr);
    EXPECT_EQ(leaf->get_owner(), other.get());
    // Double-click is pushed to interactive children only when on.
    auto child = make<Sprite>();
    // The child turned double-click on for itself; joining a parent that has it off must not
    // switch it off.
    child->set_doubleClickEnabled(true);
    c->addChild(child.get());
    EXPECT_TRUE(child->get_doubleClickEnabled());
    c->set_doubleClickEnabled(true);
    auto second = make<Sprite>();
    c->addChild(second.get());
    EXPECT_TRUE(second->get_doubleClickEnabled());
}

TEST_F(UIComponentTest, DeferredValidateNowAndCatchUp) {
    auto c = make<Measured>();
    auto holder = make<Sprite>();
    holder->addChild(c.get());  // under a plain sprite: level 0, not initialised yet
    c->invalidateProperties();
    EXPECT_TRUE(c->getField("invalidatePropertiesFlag").toBool());
    uiTestStage()->addChild(holder.get());
    // Initialisation reaches the component through the plain sprite as soon as the holder joins
    // the stage, before any layout pass.
    EXPECT_TRUE(c->getField("initializeCalled").toBool());
    settleLayout();
    EXPECT_TRUE(c->get_initialized());
    // The invalidation made before joining the stage and the one from initialisation lead to a
    // single measure.
    EXPECT_EQ(c->measures, 1);
}

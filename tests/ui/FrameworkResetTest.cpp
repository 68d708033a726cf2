#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <cmath>
#include <thread>
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "tests/ui/UiTestStage.h"
#include "ui/components/ToolTip.h"
#include "ui/components/supportClasses/ScrollBarBase.h"
#include "ui/core/Injector.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/NavigationUnit.h"
#include "ui/core/UIComponent.h"
#include "ui/effects/animation/Animation.h"
#include "ui/managers/LayoutManager.h"
#include "ui/managers/PopUpManager.h"
#include "ui/managers/ToolTipManager.h"
#include "ui/skins/VectorSkin.h"
#include "ui/text/Label.h"

namespace {
// A reflected static that registers no reset, as a new one might forget to.
class ForgetfulStatic : public Object {
    RT_CLASS(ForgetfulStatic)
public:
    static int count;
};
int ForgetfulStatic::count = 0;
}  // namespace

RT_REGISTER_CLASS(ForgetfulStatic, "tests.ui.ForgetfulStatic", Object) {
    b.staticField("count", &ForgetfulStatic::count);
}

// A program that builds a second stage resets the framework first: the old stage keeps
// none of the old managers' work, the next component on a stage initialises the framework
// there, and its layout runs on that stage's frames.
TEST(FrameworkReset, ASecondStageRunsTheFrameworkAfterTheReset) {
    auto first = make<Stage>(200, 100);
    auto a = make<UIComponent>();
    first->addChild(a.get());
    ASSERT_TRUE(KivGlobals::initlized);
    ASSERT_EQ(KivGlobals::get_stage(), first.get());
    Ref<LayoutManager> oldManager = KivGlobals::layoutManager;
    ASSERT_TRUE(oldManager->getField("listenersAttached").toBool());  // a's first validation waits for a frame
    ASSERT_TRUE(first->hasEventListener("enterFrame"));
    ASSERT_TRUE(PopUpManager::get_impl() && ToolTipManager::get_impl());
    Injector::mapValue(Dynamic(String("answer")), Dynamic(42));
    NavigationUnit::get_UP();

    KivGlobals::reset();
    EXPECT_FALSE(KivGlobals::initlized);
    EXPECT_EQ(KivGlobals::get_stage(), nullptr);
    EXPECT_FALSE(KivGlobals::layoutManager);
    EXPECT_FALSE(KivGlobals::focusManager);
    EXPECT_EQ(KivGlobals::get_systemManager(), nullptr);
    EXPECT_FALSE(PopUpManager::_impl || ToolTipManager::_impl);
    EXPECT_FALSE(Injector::hasMapRule(Dynamic(String("answer"))));
    EXPECT_EQ(NavigationUnit::_ajc_UP, NavigationUnit::NotCopied);
    EXPECT_FALSE(first->hasEventListener("enterFrame"));  // the old cycle is gone
    first->frame();
    EXPECT_FALSE(a->get_initialized());

    auto second = make<Stage>(300, 100);
    auto b = make<UIComponent>();
    second->addChild(b.get());
    EXPECT_TRUE(KivGlobals::initlized);
    EXPECT_EQ(KivGlobals::get_stage(), second.get());
    ASSERT_TRUE(KivGlobals::layoutManager);
    EXPECT_NE(KivGlobals::layoutManager, oldManager);
    for (int i = 0; i < 5 && KivGlobals::layoutManager->getField("listenersAttached").toBool(); ++i) second->frame();
    EXPECT_TRUE(b->get_initialized());
    EXPECT_FALSE(KivGlobals::layoutManager->getField("listenersAttached").toBool());
}

// Debug builds stop when another thread uses a UI manager.
TEST(FrameworkReset, ManagersBelongToTheMainThreadInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug builds only";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto stage = make<Stage>(100, 100);
    auto c = make<UIComponent>();
    stage->addChild(c.get());
    EXPECT_DEATH(std::thread([] { PopUpManager::get_impl(); }).join(), "belong to the main thread");
    EXPECT_DEATH(std::thread([&] { KivGlobals::layoutManager->invalidateSize(c.get()); }).join(),
                 "belong to the main thread");
    KivGlobals::layoutManager->invalidateSize(c.get());
    EXPECT_TRUE(KivGlobals::layoutManager->getField("listenersAttached").toBool());
#endif
}

// The two run in this order unless the run is shuffled: what the first changes by the
// framework's own setters, the per-test reset puts back before the second.
TEST(StaticsBetweenTests, OneTestChangesTheSharedLook) {
    ToolTip::set_g_maxWidth(120);
    VectorSkin::set_cornerRadius(9);
    VectorSkin::set_themeColors(Array::of({Dynamic(0x00AA00), Dynamic(0xAA0000)}));
    VectorSkin::set_fillColors(Array::of({Dynamic(0x111111)}));
    Label::set_defaultColor(0xFF0000);
    ScrollBarBase::get_linearEaser();  // made on first use
    EXPECT_EQ(ToolTip::get_g_maxWidth(), 120);
    EXPECT_EQ(VectorSkin::get_cornerRadius(), 9);
    EXPECT_EQ(Label::get_defaultColor(), 0xFF0000);
}

TEST(StaticsBetweenTests, TheNextFindsItAsAtStartUp) {
    EXPECT_TRUE(std::isnan(ToolTip::_ajc_g_maxWidth));
    EXPECT_TRUE(std::isnan(VectorSkin::_ajc_cornerRadius));
    EXPECT_FALSE(VectorSkin::_ajc_themeColors);
    EXPECT_FALSE(VectorSkin::_ajc_fillColors);
    EXPECT_EQ(Label::_ajc_defaultColor, 0x7FFFFFFF);
    EXPECT_FALSE(ScrollBarBase::_ajc_linearEaser);
    EXPECT_EQ(ToolTip::get_g_maxWidth(), 300);
    EXPECT_EQ(VectorSkin::get_cornerRadius(), 3);
}

// Statics that sat on no reset list before, written by name as a script would.
TEST(StaticsBetweenTests, EveryKindOfStaticGoesBackByTheReset) {
    struct Case {
        const char* cls;
        const char* name;
        Dynamic changed;
    };
    const Case cases[] = {
        {"org.zavevuzo.kivUI.components.ToolTip", "_ajc_g_maxWidth", Dynamic(250)},
        {"org.zavevuzo.kivUI.skins.VectorSkin", "_ajc_cornerRadius", Dynamic(0)},
        {"org.zavevuzo.kivUI.skins.VectorSkin", "_ajc_borderColors", Dynamic(Array::of({Dynamic(1)}))},
        {"org.zavevuzo.kivUI.components.ComboBox", "CUSTOM_SELECTED_ITEM", Dynamic(-7)},
        {"org.zavevuzo.kivUI.components.supportClasses.DropDownListBase", "PAGE_SIZE", Dynamic(9)},
        {"org.zavevuzo.kivUI.components.Group", "errorStr", Dynamic("changed")},
        {"org.zavevuzo.kivUI.components.supportClasses.ListBase", "_ajc_TYPE_MAP", Dynamic(make<DynamicObject>())},
        {"org.zavevuzo.kivUI.components.PageNavigator", "_ajc_sineEaser", Dynamic(make<Object>())},
        {"org.zavevuzo.kivUI.effects.animation.Animation", "_ajc_currentIntervalIndex", Dynamic(4)},
        {"org.zavevuzo.kivUI.effects.animation.Animation", "_ajc_TIMER_RESOLUTION", Dynamic(5)},
        {"org.zavevuzo.kivUI.core.NavigationUnit", "PAGE_LEFT", Dynamic(1)},
        {"org.zavevuzo.kivUI.core.KivGlobals", "useUpdateAfterEvent", Dynamic(false)},
    };
    std::vector<Dynamic> start;
    for (const Case& c : cases) {
        ClassInfo* cls = ClassRegistry::find(c.cls);
        ASSERT_NE(cls, nullptr) << c.cls;
        start.push_back(cls->getStatic(c.name));
        cls->setStatic(c.name, c.changed);
        ASSERT_FALSE(cls->getStatic(c.name) == start.back()) << c.cls << "." << c.name;
    }
    KivGlobals::reset();
    for (size_t i = 0; i < std::size(cases); ++i) {
        Dynamic now = ClassRegistry::find(cases[i].cls)->getStatic(cases[i].name);
        bool bothNaN = now.isNumber() && start[i].isNumber() && std::isnan(now.toNumber()) &&
                       std::isnan(start[i].toNumber());
        EXPECT_TRUE(bothNaN || now == start[i]) << cases[i].cls << "." << cases[i].name << " is " << now.toString();
    }
    EXPECT_EQ(KivGlobals::staticsNotAtReset(), std::vector<String>{});
}

// An animation still running when a test ends leaves the clock with it.
TEST(StaticsBetweenTests, RunningAnimationsStopAndTheirClockGoes) {
    auto anim = make<Animation>(closure([](const DynArgs&) { return Dynamic(); }));
    anim->set_duration(10000);
    anim->play();
    ASSERT_EQ(Animation::activeCount(), 1);
    ASSERT_TRUE(Animation::timer);
    KivGlobals::reset();
    EXPECT_EQ(Animation::activeCount(), 0);
    EXPECT_FALSE(Animation::timer);
    EXPECT_FALSE(Animation::_ajc_activeAnimations);
    // The next run's animation starts a fresh clock.
    anim->play();
    EXPECT_EQ(Animation::get_activeAnimations()->length(), 1);
    EXPECT_TRUE(Animation::timer && Animation::timer->get_running());
}

// The per-test check names a reflected static that no reset puts back.
TEST(StaticsBetweenTests, TheCheckNamesAStaticLeftChanged) {
    ForgetfulStatic::count = 5;
    KivGlobals::reset();
    EXPECT_EQ(ForgetfulStatic::count, 5);
    EXPECT_NONFATAL_FAILURE(expectStaticsAtReset(), "tests.ui.ForgetfulStatic.count is not back");
    ForgetfulStatic::count = 0;
    EXPECT_EQ(KivGlobals::staticsNotAtReset(), std::vector<String>{});
}

#include <gtest/gtest.h>
#include <thread>
#include "kit/display/Stage.h"
#include "runtime/Containers.h"
#include "ui/core/Injector.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/NavigationUnit.h"
#include "ui/core/UIComponent.h"
#include "ui/managers/LayoutManager.h"
#include "ui/managers/PopUpManager.h"
#include "ui/managers/ToolTipManager.h"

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
    ASSERT_TRUE(oldManager->listenersAttached);  // a's first validation waits for a frame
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
    for (int i = 0; i < 5 && KivGlobals::layoutManager->listenersAttached; ++i) second->frame();
    EXPECT_TRUE(b->get_initialized());
    EXPECT_FALSE(KivGlobals::layoutManager->listenersAttached);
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
    EXPECT_TRUE(KivGlobals::layoutManager->listenersAttached);
#endif
}

/*
 * Checks that the application container installs its theme when built and starts the debugger when
 * it first reaches a stage, and that the debugger passes wheel events on as cancelable copies.
 * Stage and shared debugger outlive a single test, so the fixture clears the stage before and
 * after, and a test that takes the debugger's stage away puts it back.
 */
#include <gtest/gtest.h>
#include "UiTestStage.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/Exception.h"
#include "ui/controls/debugger/Debugger.h"
#include "ui/core/Injector.h"
#include "ui/managers/AppContainer.h"
#include "ui/skins/themes/VectorTheme.h"

class AppContainerTest : public ::testing::Test {
protected:
    void SetUp() override { clearUiTestStage(); }
    void TearDown() override { clearUiTestStage(); }
};

TEST_F(AppContainerTest, ConstructsOffStageAndInstallsTheVectorTheme) {
    // Created by name through the class registry and without a stage, so the theme looked up below
    // must come from construction alone.
    Ref<Object> app = ClassRegistry::find("AppContainer")->create({});
    ASSERT_NE(dynamic_cast<AppContainer*>(app.get()), nullptr);
    Dynamic theme = Injector::getInstance(Dynamic(Theme::staticClass()));
    EXPECT_NE(theme.as<VectorTheme>(), nullptr);
    EXPECT_EQ(ClassRegistry::find("org.zavevuzo.kivUI.skins.themes.VectorTheme"), VectorTheme::staticClass());
}

TEST_F(AppContainerTest, StartsTheDebuggerOnceItsStageIsKnown) {
    Stage* stage = uiTestStage();
    Debugger* debugger = Debugger::get_instance();
    // Cleared so that a start becomes visible: construction must leave it null, and arriving on
    // the stage must fill it.
    debugger->set_appStage(nullptr);
    auto app = make<AppContainer>();
    EXPECT_EQ(debugger->get_appStage(), nullptr);

    stage->addChild(app.get());
    EXPECT_EQ(debugger->get_appStage().get(), stage);
    EXPECT_FALSE(debugger->get_mouseEnabled());
    EXPECT_FALSE(debugger->get_mouseEnabledWhereTransparent());
    EXPECT_TRUE(stage->hasEventListener("keyDown"));
    EXPECT_EQ(app->get_width(), stage->get_stageWidth());  // still a system manager

    // Once: a second arrival on the stage does not start it again.
    debugger->set_appStage(nullptr);
    // The stage was set to null just before, so it would be filled again if the second arrival
    // started the debugger.
    stage->removeChild(app.get());
    stage->addChild(app.get());
    EXPECT_EQ(debugger->get_appStage(), nullptr);
    // The instance is shared, so later tests need its stage back.
    debugger->set_appStage(stage);
}

TEST(DebuggerTest, IsOneInstanceAndNeedsAStage) {
    EXPECT_EQ(Debugger::get_instance(), Debugger::get_instance());
    EXPECT_EQ(Debugger::staticClass()->getStatic("instance").asObject(), Debugger::get_instance());
    // A separate instance, which leaves the shared one untouched by the failing call.
    auto d = make<Debugger>();
    try {
        d->initDebugger(nullptr);
        FAIL() << "a null stage was accepted";
    } catch (const DynamicException& e) {
        EXPECT_EQ(e.value().toString(), "Null Object Reference");
    }
}

TEST(DebuggerTest, WheelEventsInsideReachTheirTargetAsCancelableCopies) {
    auto d = make<Debugger>();
    d->initDebugger(uiTestStage());
    auto child = make<UIComponent>();
    d->addElement(child.get());
    std::vector<bool> seen;
    child->addEventListener(MouseEvent::MOUSE_WHEEL, closure([&](const DynArgs& a) {
                                auto* m = a[0].as<MouseEvent>();
                                seen.push_back(m->cancelable);
                                EXPECT_EQ(m->delta, 3);
                                return Dynamic();
                            }));
    // Sent as bubbling but not cancelable, with a delta of 3. The single true recorded below shows
    // that the listener heard the copy and not the original as well.
    child->dispatchEvent(make<MouseEvent>(MouseEvent::MOUSE_WHEEL, true, false, 1.0, 2.0, nullptr, false, false,
                                          false, false, 3));
    EXPECT_EQ(seen, (std::vector<bool>{true}));
}

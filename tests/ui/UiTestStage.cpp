#include "UiTestStage.h"
#include <gtest/gtest.h>
#include "LiveObjectCheck.h"
#include "platform/SystemFonts.h"
#include "runtime/Exception.h"

namespace {
Ref<Stage>& testStage() {
    static Ref<Stage> s;
    return s;
}

// Resets the framework around every test, so that no test sees what another left behind,
// and fails a test when an object it made is still alive after that.
class FreshFrameworkPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        reset();
        SystemFonts::defaultTextFormat();  // made once per run: before the mark
        _live.start();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        reset();
        if (std::string leaked = _live.leaks(); !leaked.empty()) ADD_FAILURE() << leaked;
    }
    static void reset() {
        if (Ref<Stage> old = std::move(testStage())) {
            // Components leave as they do in a program, so that they let go of the managers.
            try {
                while (old->get_numChildren() > 0) old->removeChildAt(0);
            } catch (const DynamicException& e) {
                ADD_FAILURE() << "a component threw while leaving the test stage: " << e.value().toString();
            }
        }
        KivGlobals::reset();
        expectStaticsAtReset();
    }
    LiveObjectCheck _live;
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFrameworkPerTest);
    return true;
}();
}  // namespace

void expectStaticsAtReset() {
    for (const String& name : KivGlobals::staticsNotAtReset())
        ADD_FAILURE() << name << " is not back at its reset value: register its reset beside it (UI_STATIC_RESET)";
}

Stage* uiTestStage() {
    Ref<Stage>& s = testStage();
    if (!s) {
        s = make<Stage>(400, 300);
        // The first component to reach a stage initialises the framework there.
        auto first = make<UIComponent>();
        s->addChild(first.get());
        s->removeChild(first.get());
    }
    return s.get();
}

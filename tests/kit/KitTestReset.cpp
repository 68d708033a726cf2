// Every kit test starts and ends with the kit's shared state as a new process has it, and
// fails when an object it made is still alive after that.
#include <gtest/gtest.h>
#include "LiveObjectCheck.h"
#include "kit/display/KitState.h"
#include "platform/SystemFonts.h"

namespace {
class FreshKitPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        KitState::reset();
        SystemFonts::defaultTextFormat();  // made once per run: before the mark
        _live.start();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        KitState::reset();
        if (std::string leaked = _live.leaks(); !leaked.empty()) ADD_FAILURE() << leaked;
    }
    LiveObjectCheck _live;
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshKitPerTest);
    return true;
}();
}  // namespace

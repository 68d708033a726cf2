// Every kit test starts and ends with the kit's shared state as a new process has it.
#include <gtest/gtest.h>
#include "kit/display/KitState.h"

namespace {
class FreshKitPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { KitState::reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { KitState::reset(); }
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshKitPerTest);
    return true;
}();
}  // namespace

#include <gtest/gtest.h>
#include <set>
#include "runtime/Dynamic.h"
#include "runtime/Math.h"

TEST(Math, RandomStaysInTheHalfOpenUnitRangeAndVaries) {
    std::set<String> texts;
    double low = 1, high = 0;
    for (int i = 0; i < 2000; ++i) {
        double r = Math::random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
        texts.insert(Dynamic(r).toString());
    }
    // Spread over the range, and distinct as the float texts that address parameters use.
    EXPECT_LT(low, 0.05);
    EXPECT_GT(high, 0.95);
    EXPECT_GT(texts.size(), 1990u);
}

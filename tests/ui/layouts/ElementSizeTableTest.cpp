// The cached sums of a virtual stack's size table must be the re-summed ones bit for bit,
// through writes, holes, insertions, removals and changes of origin, gap and typical size.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include "ui/layouts/supportClasses/ElementSizeTable.h"

namespace {
::testing::AssertionResult elementSizeTableSameBits(double got, double want) {
    if (std::memcmp(&got, &want, sizeof got) == 0 || (std::isnan(got) && std::isnan(want)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << "got " << got << ", want " << want;
}

double addOneByOne(double start, double step, long count) {
    for (long i = 0; i < count; ++i) start += step;
    return start;
}
}  // namespace

TEST(ElementSizeTableTest, RepeatedAdditionRoundsAsOneAdditionAtATime) {
    struct Case {
        double start, step;
        long count;
    };
    const Case cases[] = {
        {0, 28, 100000},         {10, 22.3 + 6, 1000000},  {-5000.25, 28.1, 300000},
        {3e7, -28.7, 2000000},   {0.1, 0.2, 100000},       {1e16, 1, 1000},  // the step rounds away
        {1e16, 3, 1000},         {9007199254740992.0, 1, 10},               // ties at 2^53
        {-1e-300, 1e-310, 5000}, {5, -0.0, 10},            {1, 1e308, 10},    // reaches infinity
        {NAN, 1, 10},            {1, NAN, 10},             {0, 0, 1000000},  {7, 22, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.step << " x " << c.count);
        EXPECT_TRUE(elementSizeTableSameBits(ElementSizeTable::repeatAdd(c.start, c.step, c.count),
                             addOneByOne(c.start, c.step, c.count)));
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> start(-1e6, 1e6), step(-50, 50);
    std::uniform_int_distribution<int> count(0, 200000);
    for (int i = 0; i < 200; ++i) {
        double a = start(rng), d = step(rng);
        long n = count(rng);
        ASSERT_TRUE(elementSizeTableSameBits(ElementSizeTable::repeatAdd(a, d, n), addOneByOne(a, d, n))) << a << " " << d << " " << n;
    }
}

TEST(ElementSizeTableTest, CachedSumsEqualTheReSummedOnesThroughEveryChange) {
    const int n = 10000;
    ElementSizeTable table;
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> index(0, n - 1), op(0, 9);
    std::uniform_real_distribution<double> size(5, 60);
    double origin = 3.5, gap = 6, typical = 22;

    auto check = [&](int probes) {
        for (int k = 0; k < probes; ++k) {
            int i = k == 0 ? n : index(rng);
            ASSERT_TRUE(elementSizeTableSameBits(table.sumBefore(i, origin, gap, typical),
                                 table.sumBeforeBySumming(i, origin, gap, typical)))
                << "index " << i << " of " << table.length();
            ASSERT_TRUE(elementSizeTableSameBits(table.sumBefore(i, 0, gap, typical), table.sumBeforeBySumming(i, 0, gap, typical)));
        }
    };

    check(50);  // an empty table: every element typical
    // Writes as virtual passes make them: runs of visible elements, some far past the end.
    for (int round = 0; round < 400; ++round) {
        switch (op(rng)) {
            case 0: table.insert(index(rng), typical); break;
            case 1: table.remove(index(rng)); break;
            case 2: table.set(index(rng), NAN); break;  // an unmeasured hole
            case 3: table.set(index(rng), table.at(index(rng))); break;
            case 4: gap = round % 2 ? 6 : 0.75; break;
            case 5: typical = round % 3 ? 22 : 17.25; break;
            case 6: origin = round % 2 ? 0 : 3.5; break;
            default: {
                int from = index(rng);
                for (int i = from; i < std::min(n, from + 12); ++i)
                    table.set(i, std::floor(size(rng) * 8) / 8 + (i % 7 == 0 ? 0.1 : 0));
            }
        }
        check(8);
    }
    // Clearing starts over with every element typical.
    table.clear();
    check(20);
}

TEST(ElementSizeTableTest, ReadsAndSplicesAsAListOfNumbers) {
    ElementSizeTable table;
    EXPECT_TRUE(std::isnan(table.at(0)));
    table.set(3, 10);  // the skipped entries hold NaN
    ASSERT_EQ(table.length(), 4);
    EXPECT_TRUE(std::isnan(table.at(1)));
    EXPECT_EQ(table.at(3), 10);
    EXPECT_EQ(table.at(-1), 0);
    table.insert(99, 7);  // past the end: appended
    EXPECT_EQ(table.at(4), 7);
    table.insert(-1, 5);  // counts from the end
    EXPECT_EQ(table.at(4), 5);
    EXPECT_EQ(table.at(5), 7);
    table.remove(0);
    EXPECT_EQ(table.length(), 5);
    EXPECT_EQ(table.at(2), 10);
    table.remove(50);  // nothing there
    EXPECT_EQ(table.length(), 5);
    // The known sizes: 22, 22, 10, 5, 7 with gap 1 from 100.
    EXPECT_EQ(table.sumBefore(5, 100, 1, 22), 100 + 23 + 23 + 11 + 6 + 8);
    EXPECT_EQ(table.sumBefore(7, 100, 1, 22), 171 + 46);
}

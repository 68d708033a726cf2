// A virtual stack whose positions come from cached sums must place, find and measure exactly
// as one that re-sums its size table on every call, through edits, insertions, removals,
// scrolls and changes of gap, padding and typical size, on either axis.
#include <gtest/gtest.h>
#include <random>
#include "VirtualStackCheck.h"

// Both stacks read the same list of lengths and go through the same random operation each round.
// They are then compared with each other, and the cached stack is also compared with its own table
// re-summed, so the first round where the sums go astray is the one reported.
TEST(VirtualStackSumsTest, CachedSumsPlaceFindAndMeasureAsReSumming) {
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const int count = 10000;
        // A fixed seed per axis repeats the same operations on a given standard library, so a
        // failing round can be reached again.
        std::mt19937 rng(vertical ? 11 : 12);
        // Whole and fractional lengths (a quarter, a tenth, a third) around the typical one.
        auto randomLength = [&] {
            double whole = double(std::uniform_int_distribution<int>(8, 60)(rng));
            // A draw of 20 gives 20.25, 20.1, 6.67 or, two times in five, 20. Tenths and thirds
            // have no exact binary form, so sums added in another order can differ in their last
            // bits, which the comparison notices.
            switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
                case 0: return whole + 0.25;
                case 1: return whole + 0.1;
                case 2: return whole / 3;
                default: return whole;
            }
        };
        std::vector<double> lengths;
        for (int i = 0; i < count; ++i) lengths.push_back(randomLength());
        // Captured by reference so that both groups see each edit; the list must be changed before
        // a group is told, since itemChanged reads the new length at once.
        auto length = [&lengths](int i) { return lengths[size_t(i)]; };
        auto cached = virtualStack(vertical, count, length, 300, true);
        auto summed = virtualStack(vertical, count, length, 300, false);
        VirtualTestGroup* both[] = {cached.get(), summed.get()};

        // The list can't run empty: 600 rounds remove at most 600 of the 10000 items.
        auto anyIndex = [&] { return std::uniform_int_distribution<int>(0, int(lengths.size()) - 1)(rng); };
        // Needs a live element, as size() - 1 would wrap round on an empty map; the callers test
        // for that first.
        auto inView = [&] {
            auto it = cached->live.begin();
            std::advance(it, std::uniform_int_distribution<size_t>(0, cached->live.size() - 1)(rng));
            return it->first;
        };
        int edits = 0, insertions = 0, removals = 0;
        for (int round = 0; round < 600; ++round) {
            SCOPED_TRACE(round);
            int op = std::uniform_int_distribution<int>(0, 11)(rng);
            if (op <= 2) {  // a new length, mostly for an element in view (so it is laid out)
                int i = op == 0 || cached->live.empty() ? anyIndex() : inView();
                lengths[size_t(i)] = randomLength();
                for (VirtualTestGroup* g : both) g->itemChanged(i);
                ++edits;
            } else if (op <= 4) {
                // The new item goes in front of item i, so nothing is ever appended after the last
                // one.
                int i = op == 3 || cached->live.empty() ? anyIndex() : inView();
                lengths.insert(lengths.begin() + i, randomLength());
                for (VirtualTestGroup* g : both) g->itemAdded(i);
                ++insertions;
            } else if (op <= 6) {
                int i = op == 5 || cached->live.empty() ? anyIndex() : inView();
                lengths.erase(lengths.begin() + i);
                for (VirtualTestGroup* g : both) g->itemRemoved(i);
                ++removals;
            } else if (op == 7) {  // jump anywhere, past the end included
                // Drawn once, so both stacks are sent to the same position.
                double to = std::uniform_real_distribution<double>(0, contentLength(*cached) + 50)(rng);
                for (VirtualTestGroup* g : both) scrollTo(*g, to);
            } else if (op == 8) {
                static const int units[] = {NavigationUnit::get_UP(), NavigationUnit::get_PAGE_UP(),
                                            NavigationUnit::get_DOWN(), NavigationUnit::get_PAGE_DOWN(),
                                            NavigationUnit::get_HOME(), NavigationUnit::get_END()};
                int unit = units[std::uniform_int_distribution<int>(0, 5)(rng)];
                // Up, down and the vertical pages become their sideways counterparts; home and end
                // serve both axes.
                if (!vertical && unit == NavigationUnit::get_PAGE_UP()) unit = NavigationUnit::PAGE_LEFT;
                if (!vertical && unit == NavigationUnit::get_PAGE_DOWN()) unit = NavigationUnit::PAGE_RIGHT;
                if (!vertical && unit == NavigationUnit::get_UP()) unit = NavigationUnit::get_LEFT();
                if (!vertical && unit == NavigationUnit::get_DOWN()) unit = NavigationUnit::get_RIGHT();
                // Each group works out the step from its own position and sums, so a wrong delta
                // shows up as a different scroll position.
                for (VirtualTestGroup* g : both) g->step(unit);
            } else if (op == 9) {
                double gap = round % 3 == 0 ? 6 : round % 3 == 1 ? 0.5 : 2.75;
                for (VirtualTestGroup* g : both) stackLayout(*g)->set_gap(gap);
            } else if (op == 10) {
                double padding = round % 2 ? 3.3 : 0;
                for (VirtualTestGroup* g : both) stackLayout(*g)->set_padding(padding);
            } else {
                double typical = round % 2 ? 17.5 : 22;
                for (VirtualTestGroup* g : both)
                    stackLayout(*g)->set_typicalLayoutRect(make<Rectangle>(0, 0, typical, typical).get());
            }
            // Edits and property changes only invalidate; the passes must run before positions can
            // be compared.
            for (VirtualTestGroup* g : both) g->settle();

            ASSERT_EQ(stackDifference(*cached, *summed), "");
            std::vector<int> indices;
            std::vector<double> positions;
            for (int k = 0; k < 6; ++k) indices.push_back(anyIndex());
            for (auto& [i, e] : cached->live) indices.push_back(i);
            double content = contentLength(*cached);
            // Reaches 5 beyond either end, to cover lookups that fall outside the content.
            for (int k = 0; k < 6; ++k)
                positions.push_back(std::uniform_real_distribution<double>(-5, content + 5)(rng));
            positions.push_back(scrollOf(*cached));
            ASSERT_EQ(cacheDifference(*cached, indices, positions), "");
        }
        // The changes reached the table, in view and out of it.
        EXPECT_GT(edits, 50);
        EXPECT_GT(insertions, 50);
        EXPECT_GT(removals, 50);
        EXPECT_GT(stackLayout(*cached)->elementSizeTable.length(), 1000);
    }
}

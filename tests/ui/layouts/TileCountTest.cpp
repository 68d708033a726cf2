// A tile grid that takes the count of its elements in layout from the container (which
// visits only the elements that exist) must lay out exactly as one that asks every index,
// through insertions, removals, includeInLayout changes of live and recycled elements,
// scrolls and changes of orientation and requested counts: over a virtual test group and
// over a data group whose renderers come and go.
#include <gtest/gtest.h>
#include <map>
#include <random>
#include "VirtualStackCheck.h"
#include "VirtualTestGroup.h"
#include "tests/ui/components/DataGroupTestSupport.h"
#include "ui/layouts/TileLayout.h"

namespace {

using virtualstackcheck::Diff;

// Null when the group's layout is of another kind; the groups compared here are all given a
// TileLayout.
TileLayout* tileOf(GroupBase& g) { return dynamic_cast<TileLayout*>(g.get_layout()); }

// The grid, the range, the container's sizes and every element that exists (index, bounds).
std::string gridDifference(GroupBase& a, GroupBase& b, const std::map<int, UIComponent*>& ea,
                           const std::map<int, UIComponent*>& eb) {
    // Differences gather in d as text, so an empty result means that the two grids match.
    Diff d;
    TileLayout *la = tileOf(a), *lb = tileOf(b);
    d.number("column count", la->get_columnCount(), lb->get_columnCount());
    d.number("row count", la->get_rowCount(), lb->get_rowCount());
    d.number("column width", la->get_columnWidth(), lb->get_columnWidth());
    d.number("row height", la->get_rowHeight(), lb->get_rowHeight());
    d.number("horizontal gap", la->get_horizontalGap(), lb->get_horizontalGap());
    d.number("vertical gap", la->get_verticalGap(), lb->get_verticalGap());
    d.number("start index", la->startIndex, lb->startIndex);
    d.number("end index", la->endIndex, lb->endIndex);
    d.number("content width", a.get_contentWidth(), b.get_contentWidth());
    d.number("content height", a.get_contentHeight(), b.get_contentHeight());
    d.number("measured width", a.get_measuredWidth(), b.get_measuredWidth());
    d.number("measured height", a.get_measuredHeight(), b.get_measuredHeight());
    d.number("elements", double(ea.size()), double(eb.size()));
    // The loop below stops only at the end of ea, so it needs maps of equal size; a difference in
    // the grid's values or in the number of elements returns first.
    if (d.any) return d.out.str();
    for (auto ia = ea.begin(), ib = eb.begin(); ia != ea.end(); ++ia, ++ib) {
        // Both maps are ordered by index, so entries of the same rank are paired and a differing
        // index shows up here.
        d.number("index", ia->first, ib->first);
        d.number("x", ia->second->get_x(), ib->second->get_x(), ia->first);
        d.number("y", ia->second->get_y(), ib->second->get_y(), ia->first);
        d.number("width", ia->second->get_width(), ib->second->get_width(), ia->first);
        d.number("height", ia->second->get_height(), ib->second->get_height(), ia->first);
        d.number("in layout", ia->second->get_includeInLayout(), ib->second->get_includeInLayout(), ia->first);
    }
    return d.out.str();
}

std::map<int, UIComponent*> elementsOf(VirtualTestGroup& g) {
    std::map<int, UIComponent*> out;
    // The pointers are borrowed from the group and hold only while it keeps the elements, so the
    // tests build new maps after each settle.
    for (auto& [i, e] : g.live) out[i] = e.get();
    return out;
}

std::map<int, UIComponent*> elementsOf(DataGroup& g) {
    std::map<int, UIComponent*> out;
    // The map sorts the renderers by index, whatever their order in the group's list.
    for (auto& [i, r] : g.indexToRenderer) out[i] = dynamic_cast<UIComponent*>(r.object());
    return out;
}

Ref<VirtualTestGroup> virtualGrid(int count, bool walking) {
    auto layout = make<TileLayout>();
    layout->set_useVirtualLayout(true);
    // The one setting in which the twins differ: whether the layout asks every index or takes the
    // count from the container.
    layout->countByWalking = walking;
    // Heights of 30 to 69: the largest seen so far sets the cells.
    auto g = make<VirtualTestGroup>(count, [](int i) { return 30.0 + (i * 7919) % 40; }, true, 40);
    g->set_layout(layout.get());
    g->set_width(320);
    g->set_height(240);
    g->set_clipAndEnableScrolling(true);
    // Settled here, so that elements exist before the first edit picks one of them.
    g->settle();
    return g;
}

}  // namespace

TEST(TileCountTest, CountFromTheContainerLaysOutAsWalkingEveryIndex) {
    // Both grids get the same edits, chosen once from the state of fast, and are compared after
    // each settle, so the first round that differs is reported.
    auto fast = virtualGrid(3000, false), walking = virtualGrid(3000, true);
    VirtualTestGroup* both[] = {fast.get(), walking.get()};
    // A fixed seed repeats the same sequence of edits on each run, so a failing round can be
    // reached again.
    std::mt19937 rng(39);
    // n must be at least 1, since the distribution needs an upper bound not below 0; callers that
    // pick a live index first check that there is one.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // An index that has an element, so that the edit reaches the layout.
    auto liveIndex = [&]() {
        auto it = fast->live.begin();
        std::advance(it, pick(int(fast->live.size())));
        return it->first;
    };
    int excluded = 0, included = 0, insertions = 0, removals = 0, maxOut = 0;
    for (int round = 0; round < 800; ++round) {
        SCOPED_TRACE(round);
        // 0 to 3 toggle, 4 and 5 insert, 6 and 7 remove, 8 scrolls, 9 steps, 10 sets the
        // orientation and 11 the requested columns. A toggle without live elements becomes an
        // insertion, and a removal at the last element a change of requested columns.
        int op = pick(12);
        if (op <= 3 && !fast->live.empty()) {  // an element in view leaves or rejoins the layout
            int i = liveIndex();
            bool in = !fast->live[i]->get_includeInLayout();
            for (VirtualTestGroup* g : both) {
                g->live[i]->set_includeInLayout(in);
                g->invalidateSize();
                g->invalidateDisplayList();
            }
            ++(in ? included : excluded);
        } else if (op <= 5) {
            // pick(count + 1) can give the count itself, which appends. Operation 5 aims at an
            // index that has an element instead.
            int i = op == 4 || fast->live.empty() ? pick(fast->count + 1) : liveIndex();
            for (VirtualTestGroup* g : both) g->itemAdded(i);
            ++insertions;
        } else if (op <= 7 && fast->count > 1) {
            // At least two elements exist here, so the list never becomes empty.
            int i = op == 6 || fast->live.empty() ? pick(fast->count) : liveIndex();
            for (VirtualTestGroup* g : both) g->itemRemoved(i);
            ++removals;
        } else if (op == 8) {  // anywhere, past the end included
            double to = std::uniform_real_distribution<double>(0, fast->get_contentHeight() + 100)(rng);
            for (VirtualTestGroup* g : both) scrollTo(*g, to);
        } else if (op == 9) {
            int unit = pick(2) ? NavigationUnit::get_DOWN() : NavigationUnit::get_PAGE_UP();
            for (VirtualTestGroup* g : both) g->step(unit);
        } else if (op == 10) {
            const char* orientation = pick(2) ? "rows" : "columns";
            for (VirtualTestGroup* g : both) tileOf(*g)->set_orientation(orientation);
        } else {
            // One time in three 7 columns are asked for; 0 withdraws the request.
            int columns = pick(3) == 0 ? 7 : 0;
            for (VirtualTestGroup* g : both) tileOf(*g)->set_requestedColumnCount(columns);
        }
        for (VirtualTestGroup* g : both) g->settle();
        ASSERT_EQ(gridDifference(*fast, *walking, elementsOf(*fast), elementsOf(*walking)), "");
        // The qualified call skips any override, so the base class's own count is checked against
        // what fast reports.
        ASSERT_EQ(fast->numElementsOutOfLayout(), walking->GroupBase::numElementsOutOfLayout());
        maxOut = std::max(maxOut, fast->numElementsOutOfLayout());
    }
    // The edits reached the count, in both directions, and elements came and went.
    EXPECT_GT(excluded, 60);
    // Minimum tallies make the test fail if the random edits stop reaching the layout, since two
    // untouched grids would match anyway.
    EXPECT_GT(included, 30);
    EXPECT_GT(insertions, 60);
    EXPECT_GT(removals, 60);
    EXPECT_GT(maxOut, 3);
}

class TileCountDataGroupTest : public dgtest::DataGroupTestBase {};

TEST_F(TileCountDataGroupTest, RenderersOutOfLayoutCountAsWalkingEveryIndex) {
    for (bool virtualLayout : {true, false}) {
        SCOPED_TRACE(virtualLayout ? "virtual" : "real");
        const int count = virtualLayout ? 2000 : 150;
        auto makeGroup = [&](bool walking) {
            auto layout = make<TileLayout>();
            layout->set_useVirtualLayout(virtualLayout);
            layout->countByWalking = walking;
            return dgtest::shownGroup(dgtest::numberedItems(count), layout, 500, 200);
        };
        auto fast = makeGroup(false), walking = makeGroup(true);
        DataGroup* both[] = {fast.get(), walking.get()};
        auto items = [](DataGroup* g) { return dynamic_cast<ArrayCollection*>(g->get_dataProvider()); };
        std::mt19937 rng(virtualLayout ? 7 : 8);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        auto rendererIndex = [&]() {
            return fast->indexToRenderer[size_t(pick(int(fast->indexToRenderer.size())))].first;
        };
        int toggles = 0, maxOut = 0;
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE(round);
            // 0 to 2 toggle, 3 inserts, 4 removes, 5 replaces, and the rest scroll, as does an
            // operation whose condition fails.
            int op = pick(8);
            int n = items(fast.get())->get_length();
            if (op <= 2 && !fast->indexToRenderer.empty()) {
                int i = rendererIndex();
                bool in = !dgtest::rowAt(fast.get(), i)->get_includeInLayout();
                for (DataGroup* g : both) dgtest::rowAt(g, i)->set_includeInLayout(in);
                ++toggles;
            } else if (op == 3) {
                int i = pick(n + 1);
                // The text comes from the round number, so both groups get equal items.
                for (DataGroup* g : both) items(g)->addItemAt(Dynamic(String("new ") + std::to_string(round)), i);
            } else if (op == 4 && n > 1) {
                // An even chance between any item and one that has a renderer now.
                int i = fast->indexToRenderer.empty() || pick(2) ? pick(n) : rendererIndex();
                for (DataGroup* g : both) items(g)->removeItemAt(i);
            } else if (op == 5 && n > 0) {
                int i = pick(n);
                for (DataGroup* g : both) items(g)->replaceItemAt(Dynamic(String("again ") + std::to_string(round)), i);
            } else {
                double to = std::uniform_real_distribution<double>(0, fast->get_contentHeight())(rng);
                for (DataGroup* g : both) g->set_verticalScrollPosition(to);
            }
            // One call settles both groups, unlike settle() above, which is called on each group.
            settleLayout();
            ASSERT_EQ(gridDifference(*fast, *walking, elementsOf(*fast), elementsOf(*walking)), "");
            ASSERT_EQ(fast->numElementsOutOfLayout(), walking->GroupBase::numElementsOutOfLayout());
            maxOut = std::max(maxOut, fast->numElementsOutOfLayout());
        }
        // Checked separately for virtual and real layout, because the tallies start over with
        // each.
        EXPECT_GT(toggles, 50);
        EXPECT_GT(maxOut, 2);
    }
}

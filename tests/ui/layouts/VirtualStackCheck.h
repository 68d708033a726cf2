#pragma once
// Virtual stacks over a VirtualTestGroup, and the comparisons that show a stack laid out
// from cached sums answers exactly as one that re-sums its size table on every call.
// Shared by the layout tests and the layout benchmark; each difference is described in
// words (empty when there is none) so that either can report it.
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "VirtualTestGroup.h"
#include "ui/core/NavigationUnit.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/layouts/VerticalLayout.h"

inline bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// A clipped virtual stack of count items, window long along its axis; cached false makes
// its size table re-sum on every call (the reference).
inline Ref<VirtualTestGroup> virtualStack(bool vertical, int count, std::function<double(int)> length, double window,
                                          bool cached) {
    Ref<LinearLayoutBase> layout;
    if (vertical) layout = make<VerticalLayout>();
    else layout = make<HorizontalLayout>();
    layout->set_useVirtualLayout(true);
    layout->elementSizeTable.cacheEnabled = cached;
    auto g = make<VirtualTestGroup>(count, std::move(length), vertical);
    g->set_layout(layout.get());
    g->set_width(vertical ? 200 : window);
    g->set_height(vertical ? window : 200);
    g->set_clipAndEnableScrolling(true);
    g->settle();
    return g;
}

inline LinearLayoutBase* stackLayout(VirtualTestGroup& g) { return dynamic_cast<LinearLayoutBase*>(g.get_layout()); }

inline double scrollOf(VirtualTestGroup& g) {
    return g.vertical ? g.get_verticalScrollPosition() : g.get_horizontalScrollPosition();
}
inline void scrollTo(VirtualTestGroup& g, double position) {
    if (g.vertical) g.set_verticalScrollPosition(position);
    else g.set_horizontalScrollPosition(position);
    g.settle();
}
inline int pageForward(const VirtualTestGroup& g) {
    return g.vertical ? NavigationUnit::get_PAGE_DOWN() : NavigationUnit::PAGE_RIGHT;
}
inline double contentLength(VirtualTestGroup& g) { return g.vertical ? g.get_contentHeight() : g.get_contentWidth(); }

namespace virtualstackcheck {
struct Diff {
    std::ostringstream out;
    bool any = false;
    void number(const char* what, double a, double b, long where = -1) {
        if (any || sameBits(a, b)) return;
        any = true;
        out.precision(17);
        out << what;
        if (where >= 0) out << " at " << where;
        out << ": " << a << " against " << b;
    }
};
}  // namespace virtualstackcheck

// Two stacks after the same steps: the range, the scroll position, the content and measured
// sizes, and each element in view (index, position and size), bit for bit.
inline std::string stackDifference(VirtualTestGroup& a, VirtualTestGroup& b) {
    virtualstackcheck::Diff d;
    LinearLayoutBase *la = stackLayout(a), *lb = stackLayout(b);
    d.number("start index", la->startIndex, lb->startIndex);
    d.number("end index", la->endIndex, lb->endIndex);
    d.number("scroll position", scrollOf(a), scrollOf(b));
    d.number("content width", a.get_contentWidth(), b.get_contentWidth());
    d.number("content height", a.get_contentHeight(), b.get_contentHeight());
    d.number("measured width", a.get_measuredWidth(), b.get_measuredWidth());
    d.number("measured height", a.get_measuredHeight(), b.get_measuredHeight());
    d.number("elements in view", double(a.live.size()), double(b.live.size()));
    d.number("element total size", la->getElementTotalSize(), lb->getElementTotalSize());
    if (d.any) return d.out.str();
    for (auto ia = a.live.begin(), ib = b.live.begin(); ia != a.live.end(); ++ia, ++ib) {
        d.number("index in view", ia->first, ib->first);
        UIComponent *ea = ia->second.get(), *eb = ib->second.get();
        d.number("x", ea->get_x(), eb->get_x(), ia->first);
        d.number("y", ea->get_y(), eb->get_y(), ia->first);
        d.number("width", ea->get_width(), eb->get_width(), ia->first);
        d.number("height", ea->get_height(), eb->get_height(), ia->first);
        d.number("start position", la->getStartPosition(ia->first), lb->getStartPosition(ia->first), ia->first);
    }
    return d.out.str();
}

// One stack's answers from its cached sums against the same answers re-summed over the very
// same table: start positions and sizes at the given indices (and at the end), the index
// found at each position, the total size and the scroll steps.
inline std::string cacheDifference(VirtualTestGroup& g, const std::vector<int>& indices,
                                   const std::vector<double>& positions) {
    LinearLayoutBase* l = stackLayout(g);
    ElementSizeTable& table = l->elementSizeTable;
    const bool wasCached = table.cacheEnabled;
    const int n = g.get_numElements();
    std::vector<double> numbers;
    auto answers = [&] {
        numbers.clear();
        for (int i : indices) {
            numbers.push_back(l->getStartPosition(i));
            numbers.push_back(l->getElementSize(i));
        }
        numbers.push_back(l->getStartPosition(n));
        numbers.push_back(l->getElementTotalSize());
        for (double p : positions) numbers.push_back(l->findIndexAt(p, 0, n - 1));
        for (int unit : {NavigationUnit::get_UP(), NavigationUnit::get_DOWN(), NavigationUnit::get_PAGE_UP(),
                         NavigationUnit::get_PAGE_DOWN(), NavigationUnit::PAGE_LEFT, NavigationUnit::PAGE_RIGHT,
                         NavigationUnit::get_END()})
            numbers.push_back(g.vertical ? g.getVerticalScrollPositionDelta(unit)
                                         : g.getHorizontalScrollPositionDelta(unit));
        return numbers;
    };
    table.cacheEnabled = true;
    std::vector<double> cached = answers();
    table.cacheEnabled = false;
    std::vector<double> summed = answers();
    table.cacheEnabled = wasCached;
    virtualstackcheck::Diff d;
    for (size_t k = 0; k < cached.size(); ++k) d.number("answer", cached[k], summed[k], long(k));
    return d.out.str();
}

#pragma once
// A viewport for the scroller and scroll-bar tests: a group of a given size around one
// element of the content size, whose navigation steps are fixed (a line 10, a page 100)
// and end at the content's edges as a layout's do. Scripted answers come first; every
// question is counted.
#include <cmath>
#include <deque>
#include "kit/display/Graphics.h"
#include "ui/components/Group.h"
#include "ui/core/NavigationUnit.h"

class StepViewport : public Group {
public:
    double line = 10, page = 100;
    std::deque<double> script;
    int asks = 0;

    // NaN leaves a size to the viewport's container.
    StepViewport(double w, double h, double contentWidth, double contentHeight) {
        if (!std::isnan(w)) set_width(w);
        if (!std::isnan(h)) set_height(h);
        // Painted, so that the pointer finds it anywhere.
        auto content = make<UIComponent>();
        content->set_width(contentWidth);
        content->set_height(contentHeight);
        Graphics* g = content->get_graphics();
        g->beginFill(0xEEEEEE);
        g->drawRect(0, 0, contentWidth, contentHeight);
        g->endFill();
        addElement(content.get());
    }

    double getVerticalScrollPositionDelta(int unit) override {
        return answer(unit, get_verticalScrollPosition(), get_contentHeight() - get_height(),
                      NavigationUnit::get_DOWN(), NavigationUnit::get_UP(), NavigationUnit::get_PAGE_DOWN(),
                      NavigationUnit::get_PAGE_UP());
    }
    double getHorizontalScrollPositionDelta(int unit) override {
        return answer(unit, get_horizontalScrollPosition(), get_contentWidth() - get_width(),
                      NavigationUnit::get_RIGHT(), NavigationUnit::get_LEFT(), NavigationUnit::PAGE_RIGHT,
                      NavigationUnit::PAGE_LEFT);
    }

private:
    double answer(int unit, double at, double end, int fwd, int back, int pageFwd, int pageBack) {
        ++asks;
        if (!script.empty()) {
            double d = script.front();
            script.pop_front();
            return d;
        }
        end = std::max(0.0, end);
        if (unit == fwd) return std::min(line, end - at);
        if (unit == pageFwd) return std::min(page, end - at);
        if (unit == back) return -std::min(line, at);
        if (unit == pageBack) return -std::min(page, at);
        return 0;
    }
};

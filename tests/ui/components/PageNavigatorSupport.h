#pragma once
// The page navigator's tests: a navigator under the vector theme on the headless stage with
// the manual clock, over a group whose content is one box of a chosen size.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "kit/display/Error.h"
#include "runtime/Exception.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/components/Button.h"
#include "ui/components/Group.h"
#include "ui/components/PageNavigator.h"
#include "ui/effects/animation/Animation.h"
#include "ui/layouts/supportClasses/LayoutBase.h"
#include "ui/text/Label.h"

namespace pagenavtest {
using namespace buttontest;

inline String thrownMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        if (Error* err = asError(e.value())) return err->getClass()->shortName() + ": " + err->message;
        return "value: " + e.value().toString();
    }
    return "nothing thrown";
}

// A box of w x h, the whole content of its group.
inline Ref<UIComponent> box(double w, double h) {
    auto b = make<UIComponent>();
    b->set_width(w);
    b->set_height(h);
    return b;
}

class PageNavigatorTest : public ButtonTest {
protected:
    void TearDown() override {
        while (Animation::activeCount() > 0)
            Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
        nav = nullptr;
        ButtonTest::TearDown();
    }

    // A navigator at (20, 20); the default size leaves its viewport 200 x 100.
    Ref<PageNavigator> placeNavigator(double w = 202, double h = 131) {
        nav = make<PageNavigator>();
        nav->set_x(20);
        nav->set_y(20);
        nav->set_width(w);
        nav->set_height(h);
        stage()->addChild(nav.get());
        settleLayout();
        return nav;
    }

    // A group over content w x h laid out by layout (the group's own when null).
    static Ref<Group> contentOf(double w, double h, const Ref<LayoutBase>& layout = nullptr) {
        auto g = make<Group>();
        if (layout) g->set_layout(layout.get());
        g->addElement(box(w, h).get());
        return g;
    }

    // The viewport installed and validated, and the page table built from it.
    void show(const Ref<Group>& viewport) {
        nav->set_viewport(viewport.get());
        settleLayout();
        nav->updateaTotalPages();
    }

    // One frame: deferred page changes run.
    static void nextFrame() {
        stage()->frame();
        settleLayout();
    }

    std::vector<double> pageStarts() const {
        std::vector<double> r;
        for (const Dynamic& d : nav->getField("scrollPostionMap").as<Array>()->items) r.push_back(d.toNumber());
        return r;
    }
    String label() const { return nav->labelDisplay ? nav->labelDisplay->get_text() : String("(no label)"); }
    Group* viewport() const { return dynamic_cast<Group*>(nav->get_viewport()); }

    Ref<PageNavigator> nav;
};
}  // namespace pagenavtest

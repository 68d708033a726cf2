#pragma once
// The drop-down controls' tests: the vector theme, a system manager for the pop-up layer,
// the manual clock, the pointer and keys at stage points, and a log of what a control
// dispatches ("updateComplete" included, to see what comes after a validation).
#include <gtest/gtest.h>
#include <vector>
#include "kit/utils/KitClock.h"
#include "kit/geom/Point.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "ui/collections/ArrayCollection.h"
#include "ui/components/supportClasses/DropDownListBase.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/effects/animation/Animation.h"
#include "ui/events/IndexChangeEvent.h"
#include "ui/events/ListEvent.h"
#include "ui/managers/PopUpManager.h"
#include "ui/managers/SystemManager.h"
#include "ui/skins/themes/VectorTheme.h"

namespace dropdowntest {

using Lines = std::vector<String>;

inline Stage* stage() { return uiTestStage(); }

// "Apple", "Banana", "北京", "上海".
inline Ref<ArrayCollection> fruitsAndCities() {
    return make<ArrayCollection>(
        Array::of({Dynamic("Apple"), Dynamic("Banana"), Dynamic("北京"), Dynamic("上海")}));
}

// One frame per millisecond, so that timers and animations land where they are due.
inline void wait(double ms) {
    for (double t = 0; t < ms; t += 1) {
        KitClock::advance(1);
        stage()->frame();
    }
    settleLayout();
}

inline void input() {
    stage()->processInput();
    settleLayout();
}
inline void pointer(double x, double y) {
    stage()->queueMouseMove(x, y);
    input();
}
inline void click(double x, double y) {
    stage()->queueMouseMove(x, y);
    stage()->queueMouseDown(x, y);
    stage()->queueMouseUp(x, y);
    input();
}
inline void wheel(double x, double y) {
    stage()->queueMouseMove(x, y);
    stage()->queueMouseWheel(x, y, -3);
    input();
}
inline void type(const String& text) {
    stage()->queueTextInput(text);
    input();
}
inline void key(int code) {
    stage()->queueKeyDown(code);
    stage()->queueKeyUp(code);
    input();
}

// The stage point at the middle of a display object.
inline Ref<Point> middleOf(DisplayObject* d) {
    auto local = make<Point>(d->get_width() / 2, d->get_height() / 2);
    return d->localToGlobal(local.get());
}

struct EventLog {
    Lines lines;
    void watch(EventDispatcher* d, std::initializer_list<const char*> types) {
        for (const char* type : types) {
            String t = type;
            d->addEventListener(t, make<Closure>([this, t](const DynArgs& a) {
                String line = t;
                if (auto* e = a[0].as<ListEvent>()) line += " " + std::to_string(e->itemIndex);
                if (auto* e = a[0].as<IndexChangeEvent>()) line += " " + std::to_string(e->newIndex);
                lines.push_back(line);
                return Dynamic();
            }));
        }
    }
    Lines take() { return std::exchange(lines, {}); }
};

class DropDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        KitClock::useManual(100000);
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
        sm = make<SystemManager>();
        stage()->addChild(sm.get());
    }
    void TearDown() override {
        pointer(399, 299);
        while (Animation::activeCount() > 0)
            Animation::removeAnimation(Animation::get_activeAnimations()->items[0].as<Animation>());
        KitClock::useSystem();
        clearUiTestStage();
    }
    // A control of class T at (x, y), w × h, in the system manager and validated.
    template <class T>
    Ref<T> place(double x, double y, double w, double h) {
        auto c = make<T>();
        c->set_x(x);
        c->set_y(y);
        c->set_width(w);
        c->set_height(h);
        sm->addElement(c.get());
        settleLayout();
        return c;
    }
    // The stage point of row i of an open drop-down.
    static Ref<Point> rowPoint(DropDownListBase* list, int i) {
        ElementRef row = list->dataGroup->getElementAt(i);
        EXPECT_TRUE(row) << "row " << i;
        return row ? middleOf(dynamic_cast<DisplayObject*>(row.object())) : make<Point>(-1, -1);
    }
    void clickRow(DropDownListBase* list, int i) {
        Ref<Point> p = rowPoint(list, i);
        click(p->x, p->y);
    }

    Ref<SystemManager> sm;
};

}  // namespace dropdowntest

#pragma once
// The buttons' tests: a headless stage with the vector theme installed, a manual clock,
// the pointer driven at stage points, and a log of what a control dispatches.
#include <gtest/gtest.h>
#include "kit/utils/KitClock.h"
#include "runtime/Function.h"
#include "tests/ui/UiTestStage.h"
#include "ui/core/IStateClient.h"
#include "ui/core/Injector.h"
#include "ui/core/Theme.h"
#include "ui/skins/themes/VectorTheme.h"

namespace buttontest {
inline Stage* stage() { return uiTestStage(); }

inline void pointer(double x, double y) {
    stage()->queueMouseMove(x, y);
    stage()->processInput();
    settleLayout();
}
inline void press(double x, double y) {
    stage()->queueMouseMove(x, y);
    stage()->queueMouseDown(x, y);
    stage()->processInput();
    settleLayout();
}
inline void release(double x, double y) {
    stage()->queueMouseMove(x, y);
    stage()->queueMouseUp(x, y);
    stage()->processInput();
    settleLayout();
}
inline void click(double x, double y) {
    press(x, y);
    release(x, y);
}
inline void leaveStage() {
    stage()->queueMouseLeave();
    stage()->processInput();
    settleLayout();
}
// Moves the manual clock on one millisecond per frame, so that every timer tick lands.
inline void wait(double ms) {
    for (double t = 0; t < ms; t += 1) {
        KitClock::advance(1);
        stage()->frame();
    }
    settleLayout();
}

// The state the control's skin shows.
inline String skinState(UIComponent* control) {
    for (int i = 0; i < control->get_numChildren(); ++i)
        if (auto* s = dynamic_cast<IStateClient*>(control->getChildAt(i))) return s->get_currentState();
    return "(no skin)";
}

// "<type>@<ms since the log started>" per dispatched event of the watched types, and
// "<name>:<type>" when a name is given.
struct EventLog {
    std::vector<String> lines;
    double start = KitClock::now();
    bool withTime = false;
    void watch(EventDispatcher* d, std::initializer_list<const char*> types, const String& name = "") {
        for (const char* type : types) {
            String t = type;
            d->addEventListener(t, closure([this, t, name](const DynArgs&) {
                String line = name.empty() ? t : name + ":" + t;
                if (withTime) line += "@" + std::to_string(int(KitClock::now() - start + 0.5));
                lines.push_back(line);
                return Dynamic();
            }));
        }
    }
    std::vector<String> take() {
        std::vector<String> out;
        out.swap(lines);
        return out;
    }
};

// The vector theme installed, the clock manual; everything undone afterwards.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearUiTestStage();
        KitClock::useManual(10000);
        Injector::mapClass(Dynamic(Theme::staticClass()), Dynamic(VectorTheme::staticClass()));
    }
    void TearDown() override {
        pointer(399, 299);
        clearUiTestStage();
        KitClock::useSystem();
    }
    // A control of class T at (x, y), w × h, on the stage and validated.
    template <class T>
    static Ref<T> place(double x, double y, double w, double h, const String& label = "") {
        auto c = make<T>();
        c->set_x(x);
        c->set_y(y);
        c->set_width(w);
        c->set_height(h);
        if (!label.empty()) c->set_label(label);
        stage()->addChild(c.get());
        settleLayout();
        return c;
    }
};
}  // namespace buttontest

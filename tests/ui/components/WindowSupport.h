#pragma once
// The panel, title window and alert tests: the vector theme installed, a system manager on
// the 400 x 300 test stage for pop-ups, the manual clock, the pointer driven at stage
// points; all of it undone afterwards.
#include "tests/ui/PictureSupport.h"
#include "tests/ui/components/ButtonSupport.h"
#include "ui/managers/PopUpManager.h"
#include "ui/managers/SystemManager.h"

namespace windowtest {
using namespace buttontest;

class WindowTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        sm = make<SystemManager>();
        stage()->addChild(sm.get());
        settleLayout();
    }
    void TearDown() override {
        while (PopUpManager::get_popUpList()->length() > 0)
            PopUpManager::removePopUp(PopUpManager::get_popUpList()->items[0].as<IVisualElement>());
        ButtonTest::TearDown();
    }
    // The stage point of a display object's local point.
    static std::pair<double, double> onStage(DisplayObject* d, double x, double y) {
        Ref<Point> p = d->localToGlobal(make<Point>(x, y).get());
        return {p->x, p->y};
    }
    static bool listed(Object* popUp) {
        Ref<Array> list = PopUpManager::get_popUpList();
        for (const Dynamic& d : list->items)
            if (d.asObject() == popUp) return true;
        return false;
    }

    Ref<SystemManager> sm;
};
}  // namespace windowtest

/*
 * Shows a short message and takes it down by timer. show picks one of two ways to make the tip,
 * through the tool-tip manager or as a label on the stage, and remembers the choice for the
 * removal. Each call has its own tip and timer, so tips can overlap.
 */
#include "ui/display/ToolTipAlert.h"
#include <cmath>
#include "kit/display/Stage.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "ui/core/KivGlobals.h"
#include "ui/managers/ToolTipManager.h"
#include "ui/text/Label.h"

namespace {
// The manager's free-standing tips, when it offers them and has a system manager to hold them.
bool managerMakesTips() {
    ClassInfo* manager = ToolTipManager::staticClass();
    return KivGlobals::get_systemManager() && manager->findStatic("createToolTip") &&
           manager->findStatic("destroyToolTip");
}

// A plain tip on the stage, centred there since no framework container holds it.
Ref<Object> stageTip(const String& text) {
    Stage* stage = KivGlobals::get_stage();
    if (!stage) return nullptr;
    Ref<Label> tip = make<Label>();
    tip->set_text(text);
    tip->set_horizontalCenter(0);
    tip->set_verticalCenter(0);
    stage->addChild(tip.get());
    // Brings the label's layout up to date before its size is read for centring.
    tip->validateNow();
    // Rounded down to a whole pixel: a tip 101 wide on a stage of 800 goes to 349, not 349.5.
    tip->set_x(std::floor((stage->get_stageWidth() - tip->get_width()) / 2));
    tip->set_y(std::floor((stage->get_stageHeight() - tip->get_height()) / 2));
    return tip;
}

void destroyTip(const Ref<Object>& tip, bool fromManager) {
    if (fromManager) {
        ToolTipManager::staticClass()->callStatic("destroyToolTip", {Dynamic(tip)});
        return;
    }
    auto* d = dynamic_cast<DisplayObject*>(tip.get());
    // The tip may have left its parent before the timer fires; then there is nothing to remove.
    if (d && d->get_parent()) d->get_parent()->removeChild(d);
}
}  // namespace

void ToolTipAlert::show(const String& text, int delay) {
    bool fromManager = managerMakesTips();
    Ref<Object> tip;
    if (fromManager) {
        tip = ToolTipManager::staticClass()
                  ->callStatic("createToolTip", {Dynamic(text), Dynamic(0), Dynamic(0)})
                  .asRef<Object>();
        if (tip) {
            tip->setField("horizontalCenter", Dynamic(0));
            tip->setField("verticalCenter", Dynamic(0));
        }
    } else {
        tip = stageTip(text);
    }
    if (!tip) return;
    // The closure's reference keeps the tip alive until the delay ends, and the copied flag sends
    // it back the way it was made even if the system manager has changed since.
    setTimeout(closure([tip, fromManager](const DynArgs&) {
                   destroyTip(tip, fromManager);
                   return Dynamic();
               }),
               delay);
}

RT_REGISTER_CLASS(ToolTipAlert, "org.zavevuzo.kivUtils.ToolTipAlert", Object) {
    // Repeats the default delay of the declaration for calls by name; change both together.
    b.staticMethod("show", &ToolTipAlert::show, {Dynamic(3000)});
}

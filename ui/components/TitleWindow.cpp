/*
 * Makes a panel behave as a movable pop-up window. Parts get their listeners in partAdded and lose
 * them in partRemoved. A press on the handle records offsetPoint and puts move, release and leave
 * listeners on the stage; moves shift the window, and a release or leave removes those listeners,
 * corrects the position and returns the window to the layout. Closing is just announced by an
 * event, so the owner decides what happens to the window.
 */
#include "ui/components/TitleWindow.h"
#include "kit/filters/GlowFilter.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/ObjectOperation.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/LayoutUtil.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/CloseEvent.h"
#include "ui/managers/PopUpManager.h"

namespace {
constexpr double kLeftMargin = 35;
constexpr double kMargin = 20;
}  // namespace

TitleWindow::TitleWindow() {
    addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TitleWindow::onWindowMouseDown), true, 100);
}

Dynamic TitleWindow::get_hostComponentKey() { return Dynamic(TitleWindow::staticClass()); }

void TitleWindow::onWindowMouseDown(MouseEvent* event) {
    if (!event || !get_enabled() || !get_isPopUp()) return;
    // A press on the close button does not raise the window.
    if (closeButton && event->target.get() == static_cast<Object*>(closeButton.get())) return;
    PopUpManager::bringToFront(this);
}

void TitleWindow::childrenCreated() {
    Panel::childrenCreated();
    // Opacity 0.2 with a blur of 8 both ways. The filter is wrapped in an array because filters
    // takes a list.
    auto glow = make<GlowFilter>(0x000000, 0.2, 8, 8);
    ObjectOperation::setFieldByBracketInDynamic(Dynamic(this), Dynamic("filters"),
                                                Dynamic(Array::of({Dynamic(glow)})));
}

bool TitleWindow::set_showCloseButton(bool value) {
    if (value == _showCloseButton) return value;
    _showCloseButton = value;
    // If the button has not arrived yet, the value is kept and partAdded applies it.
    if (closeButton) closeButton->set_visible(value);
    return value;
}

void TitleWindow::partAdded(const String& partName, const Dynamic& instance) {
    Panel::partAdded(partName, instance);
    Object* part = instance.asObject();
    if (!part) return;
    if (moveArea && part == static_cast<Object*>(moveArea.get())) {
        moveArea->addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TitleWindow::moveArea_mouseDownHandler));
    } else if (closeButton && part == static_cast<Object*>(closeButton.get())) {
        closeButton->addEventListener(MouseEvent::CLICK, bindMethod(this, &TitleWindow::closeButton_clickHandler));
        closeButton->set_visible(_showCloseButton);
    }
}

void TitleWindow::partRemoved(const String& partName, const Dynamic& instance) {
    Panel::partRemoved(partName, instance);
    Object* part = instance.asObject();
    if (!part) return;
    if (moveArea && part == static_cast<Object*>(moveArea.get()))
        moveArea->removeEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &TitleWindow::moveArea_mouseDownHandler));
    else if (closeButton && part == static_cast<Object*>(closeButton.get()))
        closeButton->removeEventListener(MouseEvent::CLICK, bindMethod(this, &TitleWindow::closeButton_clickHandler));
}

void TitleWindow::closeButton_clickHandler(Event*) {
    // A listener may well remove the window and drop the last reference while the event is being
    // sent.
    KeepAlive self(this);
    dispatchEvent(make<CloseEvent>(CloseEvent::CLOSE, false, false));
    // Clears the keyboard focus, which the click may have left on the button of a window that is
    // now gone.
    if (Stage* stage = KivGlobals::get_stage()) stage->set_focus(nullptr);
}

// ---- Dragging ----

void TitleWindow::moveArea_mouseDownHandler(MouseEvent* event) {
    if (!event || !get_enabled() || !get_isPopUp()) return;
    // Without the framework's stage the drag could never end: it does not start.
    Stage* stage = KivGlobals::get_stage();
    if (!stage) return;
    // Taken in the window's own coordinates, so it names the spot of the window that has to stay
    // under the pointer.
    offsetPoint = globalToLocal(make<Point>(event->get_stageX(), event->get_stageY()).get());
    // While dragged, the window is out of its parent's layout, which could otherwise put it back.
    setIncludeInLayoutQuietly(false);
    // The listeners sit on the stage, not on the handle, because a fast pointer can leave the
    // handle between two moves.
    stage->addEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &TitleWindow::moveArea_mouseMoveHandler));
    stage->addEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &TitleWindow::moveArea_mouseUpHandler));
    // A release outside the stage may not be reported, so leaving it ends the drag as well.
    stage->addEventListener(Event::MOUSE_LEAVE, bindMethod(this, &TitleWindow::moveArea_mouseUpHandler));
}

void TitleWindow::moveArea_mouseMoveHandler(MouseEvent* event) {
    if (!event || !offsetPoint) return;
    Ref<Point> p = globalToLocal(make<Point>(event->get_stageX(), event->get_stageY()).get());
    // The local point is measured from where the window is now, so the difference is just the step
    // still missing. Pressed at local 30 with the window at 100, a pointer moved 12 to the right
    // reads 42, and x becomes 42 - 30 + 100 = 112. The same pointer position then reads 30 again,
    // and nothing drifts.
    set_x(p->x - offsetPoint->x + get_x());
    set_y(p->y - offsetPoint->y + get_y());
    // Asks for a redraw right after this event instead of at the next frame, for a smoother drag.
    if (KivGlobals::useUpdateAfterEvent) event->updateAfterEvent();
}

void TitleWindow::moveArea_mouseUpHandler(Event*) {
    KeepAlive self(this);
    if (Stage* stage = KivGlobals::get_stage()) {
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &TitleWindow::moveArea_mouseMoveHandler));
        stage->removeEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &TitleWindow::moveArea_mouseUpHandler));
        stage->removeEventListener(Event::MOUSE_LEAVE, bindMethod(this, &TitleWindow::moveArea_mouseUpHandler));
    }
    // The position is corrected first, so the steps after it work from the final x and y; joining
    // the layout again comes last.
    if (_autoBackToStage) adjustPosForStage();
    offsetPoint = nullptr;
    LayoutUtil::adjustRelativeByXY(this);
    set_includeInLayout(true);
}

void TitleWindow::adjustPosForStage() {
    Stage* stage = get_stage();
    if (!moveArea || !stage) return;
    // The handle's corner is taken in stage coordinates, since the limits below are those of the
    // stage.
    Ref<Point> pos = moveArea->localToGlobal(make<Point>(0, 0).get());
    double w = moveArea->get_width(), h = moveArea->get_height();
    double W = stage->get_stageWidth(), H = stage->get_stageHeight();
    double targetX = pos->x, targetY = pos->y;
    // A handle 200 wide at x -190 ends at 10, short of 35, so its target is 35 - 200 = -165 and 35
    // pixels stay visible.
    if (pos->x + w < kLeftMargin) targetX = kLeftMargin - w;
    // On a stage 800 wide the handle may start at 780 at most; one dropped at 790 is pulled back
    // by 10.
    if (pos->x > W - kMargin) targetX = W - kMargin;
    if (pos->y + h < kMargin) targetY = kMargin - h;
    if (pos->y > H - kMargin) targetY = H - kMargin;
    // The handle's correction is applied to the window as a difference, which is zero when the
    // handle was within the limits.
    set_x(targetX - pos->x + get_x());
    set_y(targetY - pos->y + get_y());
}

RT_REGISTER_CLASS(TitleWindow, "org.zavevuzo.kivUI.components.TitleWindow", Panel) {
    SkinPartUtil::declareSkinParts(b.info(), {"closeButton", "moveArea"});
    RT_METHOD(onWindowMouseDown);
    RT_METHOD(childrenCreated);
    RT_GETTER(hostComponentKey);
    RT_FIELD(closeButton);
    RT_FIELD(moveArea);
    RT_PROP(showCloseButton);
    RT_PROP(autoBackToStage);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(closeButton_clickHandler);
    RT_FIELD(offsetPoint);
    RT_METHOD(moveArea_mouseDownHandler);
    RT_METHOD(moveArea_mouseMoveHandler);
    RT_METHOD(moveArea_mouseUpHandler);
    RT_METHOD(adjustPosForStage);
}

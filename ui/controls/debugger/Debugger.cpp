/*
 * Puts an overlay on the stage that picks a display object, frames it and lists its members in a
 * tree. The selected flag of selectBtn splits the work in two: while it is on, the mouse chooses
 * _currentTarget; a press or F12 turns it off and fills the tree from that target. Mouse handlers
 * mostly record state and invalidate, then commitProperties does the hit test and
 * updateDisplayList draws the shade, the frame and the texts. Tree rows hold keys and text but no
 * object, and are resolved by walking from _currentTarget, so the target and the tree's source
 * have to change together. initDebugger must run before show or close, which fail without a stage.
 */
#include "ui/controls/debugger/Debugger.h"
#include <cmath>
#include "compat/FastXML.h"
#include "compat/FastXMLList.h"
#include "kit/text/CodePoints.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "kit/app/System.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Point.h"
#include "runtime/Xml.h"
#include "ui/collections/XMLCollection.h"
#include "ui/components/IItemRenderer.h"
#include "ui/components/RadioButton.h"
#include "ui/components/RadioButtonGroup.h"
#include "ui/components/Scroller.h"
#include "ui/components/TitleWindow.h"
#include "ui/components/ToggleButton.h"
#include "ui/components/Tree.h"
#include "ui/controls/debugger/DebuggerRows.h"
#include "ui/core/StaticReset.h"
#include "ui/events/CloseEvent.h"
#include "ui/events/TreeEvent.h"
#include "ui/events/UIEvent.h"
#include "ui/layouts/BasicLayout.h"
#include "ui/layouts/HorizontalLayout.h"
#include "ui/layouts/VerticalLayout.h"
#include "ui/managers/PopUpManager.h"
#include "ui/text/Label.h"

// Filled by get_instance, and also the object on which target changes are announced.
Ref<Debugger> Debugger::_instance;
UI_STATIC_RESET(Debugger::_instance);

namespace {

// Membership is what counts here: describe sorts its rows by key, so the order of this list does
// not reach the tree. "parent" is listed too, but it gets its own row before the list is
// consulted.
const char* const kLayoutProps[] = {
    "x", "y", "width", "height", "measuredWidth", "measuredHeight", "layoutBoundsWidth", "layoutBoundsHeight",
    "preferredWidth", "preferredHeight", "left", "right", "top", "bottom", "percentWidth", "percentHeight",
    "verticalCenter", "horizontalCenter", "explicitWidth", "explicitHeight", "margin", "padding", "paddingTop",
    "paddingLeft", "paddingRight", "paddingBottom", "includeInLayout", "preferredX", "preferredY", "layoutBoundsX",
    "layoutBoundsY", "scaleX", "scaleY", "maxWidth", "minWidth", "maxHeight", "minHeight", "visible", "alpha",
    "parent", "skinName", "skin", "enabled", "initialized", "isPopUp", "mouseEnabled", "mouseChildren",
    "focusEnabled"};

// Used both as the label of the second radio button and as the text compared with the group's
// selected value, so the two uses must stay the same.
const char* const kMouseEvents = "鼠标事件";

const String kFullScreen = "fullScreen";
const int kF2 = 113, kF3 = 114, kF5 = 116, kF6 = 117, kF11 = 122, kF12 = 123;

String escaped(const String& s) {
    String out;
    Xml::escapeInto(out, s, false);
    return out;
}

String numberText(double v) { return Dynamic(v).toString(); }

}  // namespace

// The parts exist from construction on, so the handlers use them without null checks; init later
// sets them up and places them in the window.
Debugger::Debugger() {
    window = make<TitleWindow>();
    targetLabel = make<Label>();
    rectLabel = make<Label>();
    selectBtn = make<ToggleButton>();
    selectMode = make<RadioButtonGroup>();
    infoTree = make<Tree>();
    infoDp = make<XMLCollection>();
    layoutProps = make<Array>();
    for (const char* p : kLayoutProps) layoutProps->push(Dynamic(p));
    basicTypes = Array::of({Dynamic("Number"), Dynamic("int"), Dynamic("String"), Dynamic("Boolean"), Dynamic("uint")});
}

Debugger::~Debugger() = default;

Debugger* Debugger::get_instance() {
    if (!_instance) _instance = make<Debugger>();
    return _instance.get();
}

// The event goes to the singleton rather than to this object, and it is sent on each call, even
// for null or an unchanged target. The result of the dispatch is not looked at, so a listener that
// cancels it does not bring the old target back.
DisplayObject* Debugger::set_currentTarget(DisplayObject* value) {
    _currentTarget = value;
    get_instance()->dispatchEvent(make<TreeEvent>(TreeEvent::ITEM_OPEN, false, true, -1, Dynamic(value), nullptr));
    return value;
}

void Debugger::initDebugger(Stage* stage) {
    set_mouseEnabled(false);
    set_mouseEnabledWhereTransparent(false);
    // The link is stored before the null check, so a null stage also clears an earlier one before
    // the fault is raised.
    appStage.reset(stage);
    if (!stage) throwFault(Fault::NullObjectReference);
    stage->addEventListener(KeyboardEvent::KEY_DOWN, bindMethod(this, &Debugger::onKeyDown));
    // Registered for the capture phase with a high priority, so a wheel event is seen here on its
    // way down, before the scroller or the tree inside gets it.
    addEventListener(MouseEvent::MOUSE_WHEEL, bindMethod(this, &Debugger::mouseEventHandler), true, 1000);
}

// The conditions get stricter on the way down: F11 works with or without the debugger on the
// stage, F5 needs it there, and the remaining keys also need a target. The parent is tested afresh
// after F11, so a close ends the handler there.
void Debugger::onKeyDown(Event* event) {
    auto* e = dynamic_cast<KeyboardEvent*>(event);
    if (!e) return;
    if (e->keyCode == kF11) {
        if (get_parent())
            close(nullptr);
        else
            show();
    }
    if (!get_parent()) return;
    if (e->keyCode == kF5) {
        onWindowDoubleClick(nullptr);
        return;
    }
    if (!_currentTarget) return;
    if (e->keyCode == kF2 || e->keyCode == kF3) {
        if (Ref<FastXML> row = selectedRow()) {
            // F2 copies the key and F3 the value; a row without that attribute copies an empty
            // string.
            Dynamic text = row->getAttribute(e->keyCode == kF2 ? "key" : "value");
            System::setClipboard(text.isNull() ? String() : text.toString());
        }
    } else if (e->keyCode == kF12) {
        if (selectBtn->get_selected()) {
            lockTarget();
        } else {
            selectBtn->set_selected(true);
            // This drops the target, and the flag set next makes the following properties pass
            // pick under the pointer without waiting for a mouse move. That holds in the mouse
            // event mode too.
            onSelectedChange(nullptr);
            mouseMoved = true;
            invalidateProperties();
        }
    } else if (e->keyCode == kF6) {
        if (!selectBtn->get_selected()) changeCurrentTarget();
    }
}

void Debugger::mouseEventHandler(Event* event) {
    auto* e = dynamic_cast<MouseEvent*>(event);
    // The copy sent below is cancelable, so when it passes this same handler it is recognised here
    // and let through; without this test the relay would call itself without end.
    if (!e || e->cancelable || e->eventPhase == Event::BUBBLING_PHASE) return;
    // Stops the original before the copy goes out, so the target does not handle the same wheel
    // step twice.
    e->stopImmediatePropagation();
    auto copy = make<MouseEvent>(e->type, e->bubbles, true, e->localX, e->localY, e->relatedObject, e->ctrlKey,
                                 e->altKey, e->shiftKey, e->buttonDown, e->delta);
    if (Object* target = e->target.get()) target->callMethod("dispatchEvent", {Dynamic(copy)});
}

// Adding installs just the pointer listeners of the chosen mode, while removing takes off both
// sets, whatever the mode is by then. Removal passes a newly bound handler, so it relies on two
// bindings of the same object and method counting as one listener.
void Debugger::setStageListeners(bool add) {
    Ref<Stage> stage = appStage.lock();
    if (!stage) return;
    auto on = [&](const String& type, void (Debugger::*handler)(Event*)) {
        if (add)
            stage->addEventListener(type, bindMethod(this, handler));
        else
            stage->removeEventListener(type, bindMethod(this, handler));
    };
    on(Event::ADDED, &Debugger::onAdded);
    on(Event::RESIZE, &Debugger::onResize);
    on(kFullScreen, &Debugger::onResize);
    if (!add || selectMode->get_selectedValue().toString() == kMouseEvents) {
        on(MouseEvent::MOUSE_OVER, &Debugger::onMouseOver);
        on(MouseEvent::MOUSE_OUT, &Debugger::onMouseOut);
    }
    if (!add || selectMode->get_selectedValue().toString() != kMouseEvents) on(MouseEvent::MOUSE_MOVE, &Debugger::onMouseMove);
    on(MouseEvent::MOUSE_DOWN, &Debugger::onMouseDown);
}

void Debugger::show() {
    Ref<Stage> stage = appStage.lock();
    if (!stage) throwFault(Fault::NullObjectReference);
    if (!hasInitialized) {
        hasInitialized = true;
        init();
    }
    // Looked up before the debugger joins the stage, so it cannot find itself under the pointer.
    // The last entry is the topmost object; an empty list leaves the target as it was.
    Ref<Array> under = stage->getObjectsUnderPoint(make<Point>(stage->get_mouseX(), stage->get_mouseY()).get());
    if (!under->items.empty()) set_currentTarget(dynamic_cast<DisplayObject*>(under->items.back().asObject()));
    stage->addChild(this);
    invalidateDisplayList();
    setStageListeners(true);
    onResize(nullptr);
    // Must follow onResize, which gives the debugger its width: 1000 wide with a window of 350
    // puts the window at x 650. A maximised window has the full width and lands at 0.
    window->set_x(get_width() - window->get_width());
}

void Debugger::close(Event*) {
    Ref<Stage> stage = appStage.lock();
    if (!stage) throwFault(Fault::NullObjectReference);
    // The root is read while the debugger still has a parent; after removeChild the way up from it
    // is gone.
    stage->set_focus(dynamic_cast<InteractiveObject*>(get_root()));
    if (DisplayObjectContainer* p = get_parent()) p->removeChild(this);
    // Target and tree are cleared together, since rows are resolved from the target. Select mode
    // then goes back on, so the next show starts by picking.
    set_currentTarget(nullptr);
    infoDp->set_source(nullptr);
    selectBtn->set_selected(true);
    set_mouseEnabled(false);
    setStageListeners(false);
}

void Debugger::onAdded(Event*) {
    DisplayObjectContainer* p = get_parent();
    // Adding a present child again moves it to the end. An "added" event caused by that move finds
    // the debugger in last place, for example index 3 of 4 children, so the handler does not loop.
    if (p && p->getChildIndex(this) != p->get_numChildren() - 1) p->addChild(this);
}

void Debugger::onResize(Event*) {
    Ref<Stage> stage = appStage.lock();
    if (!stage) throwFault(Fault::NullObjectReference);
    set_width(stage->get_stageWidth());
    set_height(stage->get_stageHeight());
    // A maximised window follows the stage size; a floating one keeps its own and is just limited
    // in height afterwards.
    if (!window->get_isPopUp()) {
        window->set_width(get_width());
        window->set_height(get_height());
    }
    window->set_maxHeight(get_height());
}

// ---- The window ----

void Debugger::init() {
    // This flag also records floating versus maximised. It has to start as true, so that the first
    // switch saves the floating geometry before it is ever restored.
    window->set_isPopUp(true);
    window->set_width(350);
    window->addEventListener(CloseEvent::CLOSE, bindMethod(this, &Debugger::close));
    window->set_title("显示列表");
    window->set_layout(make<BasicLayout>().get());
    auto content = make<Group>();
    content->set_layout(make<VerticalLayout>().get());
    content->set_percentWidth(100);
    auto scroller = make<Scroller>();
    scroller->set_percentWidth(100);
    scroller->set_percentHeight(100);
    scroller->set_viewport(content.get());
    window->addElement(scroller.get());
    targetLabel->set_text("");
    targetLabel->set_maxDisplayedLines(10);
    targetLabel->set_percentWidth(100);
    targetLabel->set_selectable(true);
    content->addElement(targetLabel.get());
    content->addElement(rectLabel.get());
    // The move area is looked up once the window has been created, so its double click is hooked
    // from that event.
    window->addEventListener(UIEvent::CREATION_COMPLETE, bindMethod(this, &Debugger::onWindowComp));
    selectBtn->set_label("开启选择");
    selectBtn->set_selected(true);
    selectBtn->addEventListener(Event::CHANGE, bindMethod(this, &Debugger::onSelectedChange));
    content->addElement(selectBtn.get());
    auto row = make<Group>();
    row->set_layout(make<HorizontalLayout>().get());
    content->addElement(row.get());
    auto modeLabel = make<Label>();
    modeLabel->set_text("模式:");
    row->addElement(modeLabel.get());
    auto byList = make<RadioButton>();
    byList->set_group(selectMode.get());
    // Chosen before the group's change listener is attached further down, so building the window
    // does not run onSelectModeChange.
    byList->set_selected(true);
    byList->set_label("显示列表");
    row->addElement(byList.get());
    auto byEvents = make<RadioButton>();
    byEvents->set_group(selectMode.get());
    byEvents->set_label(kMouseEvents);
    row->addElement(byEvents.get());
    selectMode->addEventListener(Event::CHANGE, bindMethod(this, &Debugger::onSelectModeChange));
    infoTree->set_percentWidth(100);
    infoTree->set_percentHeight(100);
    infoTree->set_minHeight(200);
    infoTree->set_dataProvider(infoDp.get());
    infoTree->set_labelFunction(bindMethod(this, &Debugger::labelFunc));
    infoTree->addEventListener(TreeEvent::ITEM_OPENING, bindMethod(this, &Debugger::onTreeOpening));
    infoTree->addEventListener(UIEvent::CREATION_COMPLETE, bindMethod(this, &Debugger::onTreeComp));
    infoTree->set_doubleClickEnabled(true);
    infoTree->addEventListener(MouseEvent::DOUBLE_CLICK, bindMethod(this, &Debugger::onTreeDoubleClick));
    content->addElement(infoTree.get());
    addElement(window.get());
}

// Runs once, as it removes itself first. If the move area is absent or not interactive, the double
// click is simply not available and F5 still does the same job.
void Debugger::onWindowComp(Event*) {
    window->removeEventListener(UIEvent::CREATION_COMPLETE, bindMethod(this, &Debugger::onWindowComp));
    if (auto* area = dynamic_cast<InteractiveObject*>(window->moveArea.get())) {
        area->set_doubleClickEnabled(true);
        area->addEventListener(MouseEvent::DOUBLE_CLICK, bindMethod(this, &Debugger::onWindowDoubleClick));
    }
}

void Debugger::onTreeComp(Event*) {
    infoTree->removeEventListener(UIEvent::CREATION_COMPLETE, bindMethod(this, &Debugger::onTreeComp));
}

void Debugger::onWindowDoubleClick(Event*) {
    // The flag is flipped first and the branches test the new state. Going to maximised saves the
    // floating geometry and coming back restores it: a window at x 650 and 350 wide goes to 0 and
    // the full width, then back to 650 and 350.
    window->set_isPopUp(!window->get_isPopUp());
    if (window->get_isPopUp()) {
        window->set_x(_oldX);
        window->set_y(_oldY);
        window->set_width(_oldWidth);
        window->set_height(_oldHeight);
    } else {
        _oldX = window->get_x();
        _oldY = window->get_y();
        _oldWidth = window->get_width();
        _oldHeight = window->get_height();
        window->set_x(0);
        window->set_y(0);
        window->set_width(get_width());
        window->set_height(get_height());
    }
}

// ---- Picking ----

void Debugger::onMouseMove(Event*) {
    // Moves are merged: once the flag is set, later ones do nothing until commitProperties clears
    // it. No position is lost, because that pass reads the pointer itself.
    if (!mouseMoved && selectBtn->get_selected()) {
        mouseMoved = true;
        invalidateProperties();
    }
}

void Debugger::onMouseOver(Event* event) {
    if (!selectBtn->get_selected() || !event) return;
    auto* t = dynamic_cast<DisplayObject*>(event->target.get());
    // The debugger's own parts are passed over, so moving onto its window does not make the window
    // the target.
    if (t && contains(t)) return;
    set_currentTarget(t);
    invalidateDisplayList();
}

void Debugger::onMouseOut(Event* event) {
    if (!selectBtn->get_selected() || !event) return;
    auto* t = dynamic_cast<DisplayObject*>(event->target.get());
    if (t && contains(t)) return;
    // Leaving an object clears the target; entering the next one sets it again through
    // onMouseOver.
    set_currentTarget(nullptr);
    invalidateDisplayList();
}

// Callers make sure there is a target. Turning select mode off freezes it, since the move, over
// and out handlers test that flag.
void Debugger::lockTarget() {
    selectBtn->set_selected(false);
    set_mouseEnabled(true);
    infoDp->set_source(describe(Dynamic(static_cast<Object*>(_currentTarget.get()))));
}

void Debugger::onMouseDown(Event*) {
    // In display list mode a pass with the pointer over the window sets the target to null, so a
    // later press on the window's own controls locks nothing.
    if (selectBtn->get_selected() && _currentTarget) lockTarget();
}

void Debugger::onSelectedChange(Event*) {
    // Switching select mode off keeps the target and needs no work here. Switching it on empties
    // target and tree together and stops the debugger itself from taking the mouse.
    if (!selectBtn->get_selected()) return;
    set_currentTarget(nullptr);
    set_mouseEnabled(false);
    infoDp->set_source(nullptr);
    invalidateDisplayList();
}

void Debugger::onSelectModeChange(Event*) {
    Ref<Stage> stage = appStage.lock();
    if (stage) {
        bool byEvents = selectMode->get_selectedValue().toString() == kMouseEvents;
        // The same split as in setStageListeners. The listeners of the old mode are removed first,
        // so the two ways of picking do not run side by side.
        if (!byEvents) {
            stage->removeEventListener(MouseEvent::MOUSE_OVER, bindMethod(this, &Debugger::onMouseOver));
            stage->removeEventListener(MouseEvent::MOUSE_OUT, bindMethod(this, &Debugger::onMouseOut));
            stage->addEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &Debugger::onMouseMove));
        } else {
            stage->removeEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &Debugger::onMouseMove));
            stage->addEventListener(MouseEvent::MOUSE_OVER, bindMethod(this, &Debugger::onMouseOver));
            stage->addEventListener(MouseEvent::MOUSE_OUT, bindMethod(this, &Debugger::onMouseOut));
        }
    }
    selectBtn->set_selected(true);
    // Called directly with the flag already on, so a new mode begins with no target and an empty
    // tree.
    onSelectedChange(nullptr);
}

void Debugger::commitProperties() {
    Group::commitProperties();
    // Other property changes can bring this pass about too; without a pending move there is
    // nothing to pick.
    if (!mouseMoved) return;
    mouseMoved = false;
    Ref<Stage> stage = appStage.lock();
    if (!stage) return;
    double mx = stage->get_mouseX(), my = stage->get_mouseY();
    DisplayObject* target = nullptr;
    // Over the window the pick stays null, which also removes the frame from the last target.
    if (!window->hitTestPoint(mx, my)) {
        // The debugger is normally the last child; skip it wherever it is.
        for (int i = stage->get_numChildren() - 1; i >= 0; --i) {
            // Counting down starts with the child drawn on top. With children 0 to 3 and the
            // debugger at 3, child 2 is the first one tested.
            DisplayObject* child = stage->getChildAt(i);
            if (child == this || !child->hitTestPoint(mx, my, true)) continue;
            target = child;
            if (auto* c = dynamic_cast<DisplayObjectContainer*>(child)) {
                Ref<Array> under = c->getObjectsUnderPoint(make<Point>(mx, my).get());
                // The last object found is the topmost one. If it is not a display object, target
                // turns null and the search goes on with the next child below; an empty list keeps
                // the child itself.
                if (!under->items.empty()) target = dynamic_cast<DisplayObject*>(under->items.back().asObject());
            }
            if (target) break;
        }
    }
    // set_currentTarget announces itself even for an unchanged value, so it is called just when
    // the pick differs.
    if (target != _currentTarget.get()) {
        set_currentTarget(target);
        invalidateDisplayList();
    }
}

void Debugger::updateDisplayList(double w, double h) {
    Group::updateDisplayList(w, h);
    Graphics* g = get_graphics();
    g->clear();
    g->beginFill(0x000000, 0.2);
    g->drawRect(0, 0, w, h);
    // Held by a counted reference for the whole pass, since reading a member by name below can run
    // a property getter.
    Ref<DisplayObject> target = _currentTarget;
    if (!target) {
        targetLabel->set_text("对象:");
        rectLabel->set_text("区域:");
        g->endFill();
        return;
    }
    String windowName, rendererName, skinName;
    Ref<Array> popUps = PopUpManager::get_popUpList();
    // Climbs from the target, itself included, to the nearest object in the pop-up list and stops
    // once a name is found.
    for (DisplayObject* o = target.get(); o && windowName.empty(); o = o->get_parent())
        if (popUps)
            for (const Dynamic& p : popUps->items)
                if (p.asObject() == o) windowName = getClassName(Dynamic(static_cast<Object*>(o)));
    // Finds the nearest enclosing item renderer, or the target itself if it is one. The walk ends
    // there whether or not a skin name was found.
    for (DisplayObject* o = target.get(); o; o = o->get_parent()) {
        if (!dynamic_cast<IItemRenderer*>(o)) continue;
        rendererName = getClassName(Dynamic(static_cast<Object*>(o)));
        Dynamic skin;
        // A failed read leaves the skin null, and the text then has no line for it.
        try {
            skin = o->getField("skinName");
        } catch (const std::exception&) {
        }
        skinName = skin.isNull() ? String() : skin.toString();
        // Five code points, the length of "Skin@", are cut from the front, so "Skin@Row" is shown
        // as "Row".
        if (!skinName.empty() && skinName.find("Skin@") != String::npos)
            skinName = CodePoints::encode(CodePoints::decode(skinName).substr(5));
        break;
    }
    // The target's own origin in global coordinates, used directly for drawing. This fits as long
    // as the debugger sits unscaled at the stage's origin.
    Ref<Point> p = target->localToGlobal(make<Point>(0, 0).get());
    Dynamic self(static_cast<Object*>(target.get()));
    // Names go into HTML: escaped so that "<" or "&" show as themselves.
    String text = "对象:" + escaped(getClassName(self)) + "#" + escaped(target->get_name()) + " : [" +
                  escaped(DebuggerRows::qualifiedName(self)) + "]";
    // Leaves empty values out, so a target outside windows and item renderers gets just the first
    // line.
    auto line = [&](const char* title, const String& value) {
        if (!value.empty()) text += String("\n") + title + " : <font color='#3ad4ff'><b>" + escaped(value) + "</b></font>";
    };
    line("Window", windowName);
    line("ItemRenderer", rendererName);
    line("ItemRendererSkinName", skinName);
    targetLabel->set_htmlText(text);
    double tw = target->get_width(), th = target->get_height();
    // A target at 10, 20 that is 100 by 50 gives "区域:[10,20,100,50]".
    rectLabel->set_text("区域:[" + numberText(p->x) + "," + numberText(p->y) + "," + numberText(tw) + "," +
                        numberText(th) + "]");
    // Belongs to the same fill as the shade, so it must come before endFill: under an even-odd
    // fill rule the overlap leaves the target unshaded.
    g->drawRect(p->x, p->y, tw, th);
    g->endFill();
    // Alpha 0 keeps the inside of this second rectangle clear, so just its red outline shows.
    g->beginFill(0x009AFF, 0);
    g->lineStyle(1, 0xFF0000, 1, false, "normal", "", "", 3);
    g->drawRect(p->x, p->y, tw, th);
    g->endFill();
}

// ---- The tree ----

Ref<FastXML> Debugger::selectedRow() {
    // The selection may be empty or something other than an XML row; both give null.
    Dynamic item = infoTree->get_selectedItem();
    if (FastXML* f = item.as<FastXML>()) return Ref<FastXML>(f);
    return nullptr;
}

void Debugger::retarget(DisplayObject* target) {
    // Changed along with the tree's source, because the new rows are resolved from it. The select
    // flag is left alone, so a locked debugger stays locked.
    set_currentTarget(target);
    infoDp->set_source(describe(Dynamic(static_cast<Object*>(target))));
    invalidateDisplayList();
}

void Debugger::onTreeOpening(Event* event) {
    auto* e = dynamic_cast<TreeEvent*>(event);
    if (!e || !e->opening) return;
    FastXML* row = e->item.as<FastXML>();
    if (!row) return;
    Ref<FastXMLList> kids = row->getChildren("*");
    // A single element named "child" is the placeholder left by describe. Other content means the
    // row is a group or was described before, and it is kept.
    if (kids->length() != 1 || kids->get(0)->localName() != "child") return;
    Dynamic t = getTargetByItem(Dynamic(row));
    get_instance()->dispatchEvent(make<TreeEvent>(TreeEvent::ITEM_OPEN, false, true, -1, t, nullptr));
    // An object that cannot be reached leaves the placeholder in place, so opening the row again
    // makes a new attempt.
    if (!t.isNull()) row->setChildren(Dynamic(describe(t)->getChildren("*")));
}

void Debugger::onTreeDoubleClick(Event*) {
    Ref<FastXML> row = selectedRow();
    // Rows without children, such as those for basic values, have nothing to go to.
    if (!row || row->getChildren("*")->length() == 0) return;
    auto* t = dynamic_cast<DisplayObject*>(getTargetByItem(Dynamic(row)).asObject());
    if (t) retarget(t);
}

void Debugger::changeCurrentTarget() {
    // Climbs until a row resolves to a display object. With "x" selected below an opened
    // "children[0]", "x" has no children and is skipped, and the object behind "children[0]"
    // becomes the target.
    for (Ref<FastXML> row = selectedRow(); row; row = row->parent()) {
        if (row->getChildren("*")->length() == 0) continue;
        if (auto* t = dynamic_cast<DisplayObject*>(getTargetByItem(Dynamic(row)).asObject())) {
            retarget(t);
            return;
        }
    }
}

// ---- Descriptions ----

Ref<FastXML> Debugger::describe(const Dynamic& target) {
    return DebuggerRows::describe(target, layoutProps.get(), basicTypes.get());
}

Dynamic Debugger::getTargetByItem(const Dynamic& row) {
    // The walk starts at the target of the moment, so rows left over from another target would
    // lead to a wrong object or to null.
    return DebuggerRows::targetOf(row, _currentTarget.get());
}

String Debugger::getClassName(const Dynamic& value) { return DebuggerRows::className(value); }

String Debugger::labelFunc(const Dynamic& row) { return DebuggerRows::label(row); }

// Makes the listed members reachable by name. The helpers lockTarget, retarget, selectedRow and
// setStageListeners are not listed, and "instance" gets no setter.
RT_REGISTER_CLASS(Debugger, "org.zavevuzo.kivUtils.Debugger", Group) {
    RT_PROP_ONLY(currentTarget);
    RT_FIELD(window);
    RT_FIELD(targetLabel);
    RT_FIELD(rectLabel);
    RT_FIELD(selectBtn);
    RT_FIELD(selectMode);
    RT_FIELD(infoTree);
    RT_FIELD(hasInitialized);
    RT_FIELD(_oldX);
    RT_FIELD(_oldY);
    RT_FIELD(_oldWidth);
    RT_FIELD(_oldHeight);
    RT_ACCESSORS(appStage);
    RT_FIELD(_currentTarget);
    RT_FIELD(mouseMoved);
    RT_FIELD(infoDp);
    RT_FIELD(layoutProps);
    RT_FIELD(basicTypes);
    b.staticField("_instance", &Debugger::_instance);
    b.staticMethod("get_instance", &Debugger::get_instance);
    b.staticProperty("instance", &Debugger::get_instance, nullptr);
    RT_METHOD(initDebugger);
    RT_METHOD(onKeyDown);
    RT_METHOD(mouseEventHandler);
    RT_METHOD(show);
    RT_METHOD(close);
    RT_METHOD(onAdded);
    RT_METHOD(onResize);
    RT_METHOD(init);
    RT_METHOD(onWindowComp);
    RT_METHOD(onTreeComp);
    RT_METHOD(onWindowDoubleClick);
    RT_METHOD(onMouseMove);
    RT_METHOD(onMouseOver);
    RT_METHOD(onMouseOut);
    RT_METHOD(onMouseDown);
    RT_METHOD(onSelectedChange);
    RT_METHOD(onSelectModeChange);
    RT_METHOD(onTreeOpening);
    RT_METHOD(onTreeDoubleClick);
    RT_METHOD(changeCurrentTarget);
    RT_METHOD(describe);
    RT_METHOD(getTargetByItem);
    RT_METHOD(getClassName);
    RT_METHOD(labelFunc);
}

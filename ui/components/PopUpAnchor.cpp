/*
 * Shows a pop-up in the pop-up layer, placed relative to this anchor, and slides it in and out by
 * animating its clip rectangle. _displayPopUp holds what is wanted, popUpIsDisplayed whether the
 * pop-up is open or closing, and its parent whether it is still in the layer; addOrRemovePopUp
 * brings these together. Opening adds the pop-up, places it and starts the slide. Closing clears
 * popUpIsDisplayed first and leaves the removal to animationEndHandler when there is a slide.
 * Stage changes go through a deferred checkPopUpState.
 */
#include "ui/components/PopUpAnchor.h"
#include "kit/display/DisplayObjectContainer.h"
#include "kit/events/Event.h"
#include "kit/geom/Rectangle.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/OpenFields.h"
#include "compat/avatar/Utils.h"
#include "ui/components/supportClasses/GroupBase.h"
#include "ui/core/CallLater.h"
#include "ui/core/IInvalidating.h"
#include "ui/core/IUIComponent.h"
#include "ui/core/IVisualElementContainer.h"
#include "ui/core/PopUpPosition.h"
#include "ui/effects/animation/Animation.h"
#include "ui/effects/animation/MotionPath.h"
#include "ui/managers/ISystemManager.h"
#include "ui/managers/PopUpManager.h"

namespace {
DisplayObject* asDisplay(const ElementRef& e) { return dynamic_cast<DisplayObject*>(e.object()); }
}  // namespace

PopUpAnchor::PopUpAnchor() {
    addEventListener("addedToStage", bindMethod(this, &PopUpAnchor::addedToStageHandler));
    addEventListener("removedFromStage", bindMethod(this, &PopUpAnchor::removedFromStageHandler));
}

// ---- Properties ----

bool PopUpAnchor::set_popUpHeightMatchesAnchorHeight(bool value) {
    // Invalidating the display list leads to updateDisplayList, which sizes and places an open
    // pop-up again.
    assign(_popUpHeightMatchesAnchorHeight, value, Invalidate::DisplayList);
    return value;
}

bool PopUpAnchor::set_popUpWidthMatchesAnchorWidth(bool value) {
    assign(_popUpWidthMatchesAnchorWidth, value, Invalidate::DisplayList);
    return value;
}

bool PopUpAnchor::set_displayPopUp(bool value) {
    if (_displayPopUp == value) return value;
    _displayPopUp = value;
    addOrRemovePopUp();
    return value;
}

ElementRef PopUpAnchor::set_popUp(const ElementRef& value) {
    if (_popUp == value) return value;
    KeepAlive self(this);
    // A replaced pop-up must not stay behind in the pop-up layer with nobody to take it down.
    if (_popUp && popUpParent()) {
        replacingPopUp = true;
        // Ended while _popUp is still the old one, because animationEndHandler restores the clip,
        // the listener and the enabled state on _popUp. replacingPopUp keeps that handler from
        // showing the old pop-up again.
        if (inAnimation) get_animator()->end();
        replacingPopUp = false;
        // Asked again, since ending a closing slide may already have taken the pop-up down.
        if (popUpParent()) takeDown(_popUp);
        popUpIsDisplayed = false;
    }
    _popUp = value;
    dispatchEvent(make<Event>("popUpChanged"));
    return value;
}

String PopUpAnchor::set_popUpPosition(const String& value) {
    assign(_popUpPosition, value, Invalidate::DisplayList);
    return value;
}

Animation* PopUpAnchor::get_animator() {
    if (!_animator) {
        // Weakly bound: the anchor owns the animation, and a running one holds the anchor.
        _animator = make<Animation>(bindMethod(this, &PopUpAnchor::animationUpdateHandler));
        _animator->startFunction = bindMethod(this, &PopUpAnchor::animationStartHandler);
        _animator->endFunction = bindMethod(this, &PopUpAnchor::animationEndHandler);
    }
    return _animator.get();
}

// ---- Placement ----

DisplayObjectContainer* PopUpAnchor::popUpParent() const {
    // Having a parent means the pop-up is still in the layer. That stays true during a closing
    // slide, when popUpIsDisplayed is already false.
    DisplayObject* d = asDisplay(_popUp);
    return d ? d->get_parent() : nullptr;
}

void PopUpAnchor::updatePopUpTransform() { applyPopUpTransform(get_width(), get_height()); }

void PopUpAnchor::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    applyPopUpTransform(unscaledWidth, unscaledHeight);
}

void PopUpAnchor::applyPopUpTransform(double unscaledWidth, double unscaledHeight) {
    if (!popUpIsDisplayed || !_popUp) return;
    // Without a parent there is no space to place it in.
    if (!popUpParent()) return;
    ElementRef popUp = _popUp;
    if (_popUpWidthMatchesAnchorWidth) popUp->set_width(unscaledWidth);
    if (_popUpHeightMatchesAnchorHeight) popUp->set_height(unscaledHeight);
    // Validated before placing, because calculatePopUpPosition reads the layout bounds and would
    // otherwise work with the size from before the two lines above.
    if (auto* inv = dynamic_cast<IInvalidating*>(popUp.object())) inv->validateNow();
    Ref<Point> p = calculatePopUpPosition();
    popUp->set_x(p->x);
    popUp->set_y(p->y);
}

// Works in the anchor's own coordinates first. For an anchor of 100 x 20 and a pop-up of 60 x 80,
// BELOW gives (0, 20), ABOVE (0, -80), CENTER (20, -30) and RIGHT_TOP (100, -60), which lines up
// the bottom edges. TOP_LEFT has no branch and stays at (0, 0).
Ref<Point> PopUpAnchor::calculatePopUpPosition() {
    Ref<Point> p = make<Point>(0, 0);
    if (!_popUp) return p;
    double w = _popUp->get_layoutBoundsWidth(), h = _popUp->get_layoutBoundsHeight();
    double aw = get_width(), ah = get_height();
    const String& k = _popUpPosition;
    if (k == PopUpPosition::BELOW) {
        p->y = ah;
    } else if (k == PopUpPosition::ABOVE) {
        p->y = -h;
    } else if (k == PopUpPosition::LEFT) {
        p->x = -w;
    } else if (k == PopUpPosition::RIGHT) {
        p->x = aw;
    } else if (k == PopUpPosition::CENTER) {
        p->x = (aw - w) * 0.5;
        p->y = (ah - h) * 0.5;
    } else if (k == PopUpPosition::RIGHT_TOP) {
        p->x = aw;
        p->y = ah - h;
    } else if (k == PopUpPosition::RIGHT_ALIGN) {
        p->x = w;
        auto* parent = dynamic_cast<ILayoutElement*>(get_parent());
        if (parent && dynamic_cast<IVisualElementContainer*>(get_parent())) {
            // Works from the container's width, not the anchor's: with P = 200, a pop-up 60 wide
            // gets x = 70 and one 300 wide gets x = -100.
            double P = parent->get_layoutBoundsWidth();
            if (w > P)
                p->x = P - w;
            else if (P > w)
                p->x = (P - w) * 0.5;
            else
                p->x = 0;
        }
        p->y = ah;
    }
    // The pop-up sits in another parent than the anchor, so the point goes through global
    // coordinates into that parent's space. Without a parent the result stays global.
    p = localToGlobal(p.get());
    if (DisplayObjectContainer* parent = popUpParent()) p = parent->globalToLocal(p.get());
    return p;
}

// ---- Showing and hiding ----

void PopUpAnchor::takeDown(const ElementRef& popUp) {
    // The argument may be _popUp itself, which code run by the removal could replace; the copy
    // makes sure ownerChanged reaches the same pop-up.
    ElementRef keep = popUp;
    PopUpManager::removePopUp(keep);
    keep->ownerChanged(nullptr);
}

void PopUpAnchor::addOrRemovePopUp() {
    if (!addedToStage || !_popUp) return;
    KeepAlive self(this);
    DisplayObjectContainer* parent = popUpParent();
    // A pop-up wanted again while it is still closing has a parent, so neither branch applies;
    // animationEndHandler shows it once the close is over.
    if (!parent && _displayPopUp) {
        ElementRef popUp = _popUp;
        Ref<Object> sm = get_systemManager();
        PopUpManager::addPopUp(popUp, false, false, dynamic_cast<ISystemManager*>(sm.get()));
        popUp->ownerChanged(this);
        // Set before anything is placed or animated: applyPopUpTransform returns without it, and
        // startAnimation takes direction and duration from it.
        popUpIsDisplayed = true;
        if (inAnimation) get_animator()->end();
        if (get_initialized()) {
            applyPopUpTransform(get_width(), get_height());
            if (_openDuration > 0) startAnimation();
        } else {
            // An anchor that is not initialised is not used for placing yet; the slide waits for
            // the queued call, and updateDisplayList does the placing. The closure holds a
            // reference, so the anchor lives until then.
            CallLater::callLater(closure([self = Ref<PopUpAnchor>(this)](const DynArgs&) {
                if (self->_openDuration > 0) self->startAnimation();
                return Dynamic();
            }));
        }
    } else if (parent && !_displayPopUp) {
        removeAndResetPopUp();
    }
}

void PopUpAnchor::removeAndResetPopUp() {
    KeepAlive self(this);
    // Ended while popUpIsDisplayed is still true, so animationEndHandler only clears the clip and
    // restores the enabled state. With the flag already false it would take the pop-up down at
    // once, without a closing slide.
    if (inAnimation) get_animator()->end();
    popUpIsDisplayed = false;
    if (_closeDuration > 0)
        startAnimation();
    else if (_popUp)
        takeDown(_popUp);
}

void PopUpAnchor::checkPopUpState() {
    // Off the stage addOrRemovePopUp returns at once, so the removal is called directly.
    // _displayPopUp keeps its value, and the pop-up opens again when the anchor returns.
    if (addedToStage)
        addOrRemovePopUp();
    else if (_popUp && popUpParent())
        removeAndResetPopUp();
}

void PopUpAnchor::addedToStageHandler(Event*) {
    addedToStage = true;
    // Deferred, so that moving the anchor to another parent does not close the pop-up: removal and
    // addition follow each other, and by the time the queued checks run addedToStage is true
    // again.
    CallLater::callLater(bindMethodStrong(this, &PopUpAnchor::checkPopUpState));
}

void PopUpAnchor::removedFromStageHandler(Event*) {
    addedToStage = false;
    CallLater::callLater(bindMethodStrong(this, &PopUpAnchor::checkPopUpState));
}

// ---- The clip animation ----

void PopUpAnchor::startAnimation() {
    Animation* a = get_animator();
    a->set_motionPaths(createMotionPath());
    a->set_duration(popUpIsDisplayed ? _openDuration : _closeDuration);
    a->play();
}

// Builds the path of the clip's origin, not of the pop-up itself. For BELOW with a height of 80, y
// runs from 80 to 0: the clip starts past the content and the pop-up slides down into view.
// Closing swaps the ends, so y runs from 0 to 80.
Ref<VectorObject> PopUpAnchor::createMotionPath() {
    Ref<MotionPath> xPath = make<MotionPath>("x");
    Ref<MotionPath> yPath = make<MotionPath>("y");
    double w = _popUp ? _popUp->get_width() : 0, h = _popUp ? _popUp->get_height() : 0;
    auto set = [](MotionPath* path, double from, double to) {
        path->set_valueFrom(from);
        path->set_valueTo(to);
    };
    const String& k = _popUpPosition;
    if (k == PopUpPosition::TOP_LEFT || k == PopUpPosition::CENTER || k == PopUpPosition::BELOW ||
        k == PopUpPosition::RIGHT_ALIGN) {
        set(xPath.get(), 0, 0);
        set(yPath.get(), h, 0);
    } else if (k == PopUpPosition::ABOVE) {
        set(xPath.get(), 0, 0);
        set(yPath.get(), -h, 0);
    } else if (k == PopUpPosition::LEFT) {
        set(xPath.get(), -w, 0);
        set(yPath.get(), 0, 0);
    } else if (k == PopUpPosition::RIGHT) {
        set(xPath.get(), w, 0);
        set(yPath.get(), 0, 0);
    }
    if (!popUpIsDisplayed) {
        // Closing slides back out the way it came in.
        for (MotionPath* path : {xPath.get(), yPath.get()}) {
            double from = path->get_valueFrom();
            path->set_valueFrom(path->get_valueTo());
            path->set_valueTo(from);
        }
    }
    Ref<VectorObject> paths = make<VectorObject>();
    paths->items.emplace_back(static_cast<Object*>(xPath.get()));
    paths->items.emplace_back(static_cast<Object*>(yPath.get()));
    return paths;
}

void PopUpAnchor::setPopUpClip(double x, double y) {
    DisplayObject* d = asDisplay(_popUp);
    if (!d) return;
    // Setting the clip can fire "scrollRectChange" at once; the flag keeps onScrollRectChange from
    // answering the anchor's own change.
    inUpdating = true;
    Ref<Rectangle> r = make<Rectangle>(x, y, _popUp->get_width(), _popUp->get_height());
    // Groups announce a new clip; plain display objects take it silently.
    if (auto* group = dynamic_cast<GroupBase*>(d))
        group->set_scrollRect(r.get());
    else
        d->set_scrollRect(r.get());
    inUpdating = false;
}

void PopUpAnchor::animationStartHandler(Animation*) {
    inAnimation = true;
    if (!_popUp) return;
    // Bound once and kept, so that the end handler removes exactly the listener added here.
    if (!scrollRectListener) scrollRectListener = bindMethod(this, &PopUpAnchor::onScrollRectChange);
    if (auto* d = asDisplay(_popUp)) d->addEventListener("scrollRectChange", scrollRectListener);
    if (auto* c = dynamic_cast<IUIComponent*>(_popUp.get())) {
        // Remembered so that a pop-up which was disabled before the slide stays disabled after it.
        // A running slide has to be ended before the next begins, or the temporary false would be
        // saved as the original state.
        popUpWasEnabled = c->get_enabled();
        c->set_enabled(false);
    }
}

void PopUpAnchor::animationUpdateHandler(Animation* animation) {
    OpenFields* values = animation->get_currentValue() ? animation->get_currentValue()->openFields() : nullptr;
    auto read = [values](const char* name) {
        // An axis without a current value counts as 0, which leaves the clip unshifted on that
        // axis.
        const Dynamic* v = values ? values->find(name) : nullptr;
        return Utils::floatRound(v && !v->isNull() ? Utils::castToFloat(*v) : 0);
    };
    setPopUpClip(read("x"), read("y"));
}

void PopUpAnchor::onScrollRectChange(Event*) {
    if (inUpdating) return;
    // Something else changed the clip during the slide, so the animation's current value is
    // applied again. The listener exists only from start to end of a slide.
    animationUpdateHandler(get_animator());
}

void PopUpAnchor::animationEndHandler(Animation*) {
    KeepAlive self(this);
    inAnimation = false;
    if (!_popUp) return;
    ElementRef popUp = _popUp;
    DisplayObject* d = asDisplay(popUp);
    // Has to come before the clip is cleared: a listener still in place would answer the change by
    // setting the clip again.
    if (d && scrollRectListener) d->removeEventListener("scrollRectChange", scrollRectListener);
    if (auto* c = dynamic_cast<IUIComponent*>(popUp.get())) c->set_enabled(popUpWasEnabled);
    if (d) {
        if (auto* group = dynamic_cast<GroupBase*>(d))
            group->set_scrollRect(nullptr);
        else
            d->set_scrollRect(nullptr);
    }
    // True only after a closing slide. An opening one ends here with the pop-up left in place,
    // unclipped and with its enabled state restored.
    if (!popUpIsDisplayed) {
        takeDown(popUp);
        // Asked for again while it was closing: show it now that the close is over.
        if (_displayPopUp && !replacingPopUp) addOrRemovePopUp();
    }
}

RT_REGISTER_CLASS(PopUpAnchor, "org.zavevuzo.kivUI.components.PopUpAnchor", UIComponent) {
    RT_FIELD(popUpIsDisplayed);
    RT_FIELD(addedToStage);
    RT_PROP(popUpHeightMatchesAnchorHeight);
    RT_PROP(popUpWidthMatchesAnchorWidth);
    RT_PROP(displayPopUp);
    RT_PROP(popUp);
    RT_PROP(popUpPosition);
    RT_FIELD(inAnimation);
    // Registered without a setter, so the animation stays the one get_animator made, with this
    // anchor's handlers bound to it.
    b.prop("animator", &RT_SELF::_animator, &RT_SELF::get_animator, nullptr);
    RT_PROP(openDuration);
    RT_PROP(closeDuration);
    RT_FIELD(inUpdating);
    RT_METHOD(updatePopUpTransform);
    RT_METHOD(updateDisplayList);
    RT_METHOD(calculatePopUpPosition);
    RT_METHOD(addOrRemovePopUp);
    RT_METHOD(removeAndResetPopUp);
    RT_METHOD(startAnimation);
    RT_METHOD(checkPopUpState);
    RT_METHOD(applyPopUpTransform);
    RT_METHOD(createMotionPath);
    RT_METHOD(addedToStageHandler);
    RT_METHOD(removedFromStageHandler);
    RT_METHOD(onScrollRectChange);
    RT_METHOD(animationStartHandler);
    RT_METHOD(animationUpdateHandler);
    RT_METHOD(animationEndHandler);
}

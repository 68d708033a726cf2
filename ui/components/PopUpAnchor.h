#pragma once
// Shows one pop-up element in the system manager's pop-up layer, placed relative to the
// anchor's own bounds. displayPopUp switches it on and off; opening and closing slide a clip
// rectangle over the pop-up, and the pop-up goes down while the anchor is off the stage.
// The anchor owns its pop-up; the pop-up's owner link back is weak.
#include "runtime/Containers.h"
#include "ui/core/UIComponent.h"

class Animation;
class Event;

class PopUpAnchor : public UIComponent {
    RT_CLASS(PopUpAnchor)
public:
    PopUpAnchor();

    // True from handing the pop-up to the pop-up manager until its hiding starts.
    bool popUpIsDisplayed = false;
    bool addedToStage = false;

    bool get_popUpHeightMatchesAnchorHeight() const { return _popUpHeightMatchesAnchorHeight; }
    bool set_popUpHeightMatchesAnchorHeight(bool value);
    bool get_popUpWidthMatchesAnchorWidth() const { return _popUpWidthMatchesAnchorWidth; }
    bool set_popUpWidthMatchesAnchorWidth(bool value);
    bool get_displayPopUp() const { return _displayPopUp; }
    bool set_displayPopUp(bool value);
    const ElementRef& get_popUp() const { return _popUp; }
    ElementRef set_popUp(const ElementRef& value);
    const String& get_popUpPosition() const { return _popUpPosition; }
    String set_popUpPosition(const String& value);

    bool inAnimation = false;
    Animation* get_animator();
    double get_openDuration() const { return _openDuration; }
    double set_openDuration(double value) { return _openDuration = value; }
    double get_closeDuration() const { return _closeDuration; }
    double set_closeDuration(double value) { return _closeDuration = value; }
    // Set while the anchor itself replaces the pop-up's clip rectangle.
    bool inUpdating = false;

    void updatePopUpTransform();
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    // Where the pop-up's origin goes, in its parent's coordinates.
    Ref<Point> calculatePopUpPosition();

    void addOrRemovePopUp();
    void removeAndResetPopUp();
    void startAnimation();
    void checkPopUpState();
    void applyPopUpTransform(double unscaledWidth, double unscaledHeight);
    // The "x" and "y" clip offsets of the current keyword, swapped when closing.
    Ref<VectorObject> createMotionPath();

    void addedToStageHandler(Event* event);
    void removedFromStageHandler(Event* event);
    void onScrollRectChange(Event* event);
    void animationStartHandler(Animation* animation);
    void animationUpdateHandler(Animation* animation);
    void animationEndHandler(Animation* animation);

private:
    bool _popUpHeightMatchesAnchorHeight = false;
    bool _popUpWidthMatchesAnchorWidth = false;
    bool _displayPopUp = false;
    // Must be a display object to be shown.
    ElementRef _popUp;
    String _popUpPosition = "topLeft";
    // Made on first read and kept.
    Ref<Animation> _animator;
    double _openDuration = 250;
    double _closeDuration = 150;

    // The pop-up's display parent, or null.
    DisplayObjectContainer* popUpParent() const;
    // Takes a pop-up that this anchor shows out of the pop-up layer and drops its owner.
    static void takeDown(const ElementRef& popUp);
    void setPopUpClip(double x, double y);
    // A pop-up that was disabled before an animation stays disabled after it.
    bool popUpWasEnabled = true;
    // Set while a replaced pop-up's animation is cut short.
    bool replacingPopUp = false;
    Ref<Function> scrollRectListener;
};

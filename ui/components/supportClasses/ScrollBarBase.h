#pragma once
// The base of the scroll bars. On top of the track it binds a viewport and follows its
// content size, scroll positions and size; two step buttons step the value while held,
// pressing the track pages toward the pointer until the thumb reaches it, and a
// shift-press jumps the thumb there. With smoothScrolling every step run, page and jump
// plays as an animation of the value. The concrete bars supply the geometry and the
// translation to the viewport's scroll positions through the hooks they override.
#include <cstdint>
#include "ui/components/supportClasses/TrackBase.h"

class Animation;
class IViewport;
class Timer;

class ScrollBarBase : public TrackBase {
    RT_CLASS(ScrollBarBase)
public:
    ScrollBarBase();
    // Out of line: the animator's and the timer's types are complete only there.
    ~ScrollBarBase() override;

    // ---- Fields (reflection order) ----
    // Skin parts: push buttons that step while held.
    Ref<Button> decrementButton;
    Ref<Button> incrementButton;
    // Set by the scroller on its bars; not read here.
    bool useMouseWheelDelta = false;

    // ---- Properties ----
    double get_pageSize() { return _pageSize; }
    double set_pageSize(double value);
    bool get_smoothScrolling() { return _smoothScrolling; }
    bool set_smoothScrolling(bool value) { return _smoothScrolling = value; }
    double get_repeatInterval() { return _repeatInterval; }
    double set_repeatInterval(double value) { return _repeatInterval = value; }
    double get_repeatDelay() { return _repeatDelay; }
    double set_repeatDelay(double value) { return _repeatDelay = value; }
    bool get_fixedThumbSize() { return _fixedThumbSize; }
    bool set_fixedThumbSize(bool value);
    bool get_autoThumbVisibility() { return _autoThumbVisibility; }
    bool set_autoThumbVisibility(bool value);
    IViewport* get_viewport() const;
    virtual IViewport* set_viewport(IViewport* value);
    Animation* get_animator();

    double set_maximum(double value) override;
    double set_minimum(double value) override;
    double set_snapInterval(double value) override;

    // ---- Operations ----
    virtual void changeValueByPage(bool increase = true);
    // Whole pages at the paging speed: n pages take n * repeatInterval ms.
    virtual void animatePaging(double newValue, double pageSize);
    void animateStepping(double newValue, double minSize);
    void startAnimation(double duration, double valueTo, const Ref<Object>& easer, double startDelay = 0);
    // Ends a playing animation through its end handler, then stops the animator.
    void stopAnimation();
    double nearestValidSize(double size) { return nearestValidSize_(size); }
    // The wheel of the bars and the scroller: up to `steps` navigation steps of the
    // viewport along one axis, each from a validated viewport. A NaN step is skipped; a
    // step that moves nothing ends the run, so a huge turn costs no more than the content.
    static void scrollBySteps(IViewport* viewport, bool vertical, int navigationUnit, int64_t steps);
    void commitProperties() override;

    // ---- Viewport hooks of the concrete bars (empty here) ----
    virtual void viewportResizeHandler(Event* event) {}
    virtual void viewportContentWidthChangeHandler(Event* event) {}
    virtual void viewportContentHeightChangeHandler(Event* event) {}
    virtual void viewportHorizontalScrollPositionChangeHandler(Event* event) {}
    virtual void viewportVerticalScrollPositionChangeHandler(Event* event) {}
    void viewport_propertyChangeHandler(Event* event);

    // ---- Parts and pointer ----
    void partAdded(const String& partName, const Dynamic& instance) override;
    void partRemoved(const String& partName, const Dynamic& instance) override;
    void thumb_mouseDownHandler(MouseEvent* event) override;
    void track_mouseDownHandler(MouseEvent* event) override;
    void button_buttonDownHandler(Event* event);
    void button_buttonUpHandler(Event* event);
    void button_rollOverHandler(Event* event);
    void button_rollOutHandler(Event* event);
    void animationUpdateHandler(Animation* animation);
    void animationEndHandler(Animation* animation);
    void trackScrollTimerHandler(Event* event);
    void track_mouseMoveHandler(Event* event);
    void track_mouseUpHandler(Event* event);
    void track_rollOverHandler(Event* event);
    void track_rollOutHandler(Event* event);

    // ---- Shared easers, made on first read ----
    // Uniform speed.
    static Ref<Object> _ajc_linearEaser;
    static Ref<Object> get_linearEaser();
    static Ref<Object> set_linearEaser(const Ref<Object>& value) { return _ajc_linearEaser = value; }
    // Accelerates over the first tenth.
    static Ref<Object> _ajc_easyInLinearEaser;
    static Ref<Object> get_easyInLinearEaser();
    static Ref<Object> set_easyInLinearEaser(const Ref<Object>& value) { return _ajc_easyInLinearEaser = value; }
    // Only the decelerating half of a sine.
    static Ref<Object> _ajc_deceleratingSineEaser;
    static Ref<Object> get_deceleratingSineEaser();
    static Ref<Object> set_deceleratingSineEaser(const Ref<Object>& value) {
        return _ajc_deceleratingSineEaser = value;
    }

protected:
    // An object that implements IViewport.
    Ref<Object> _viewport;
    // ---- The work of the concrete bars, along their one axis ----
    // The viewport's visible length (0 while unsized), scroll position and content length.
    static double viewportLength(IViewport* viewport, bool vertical);
    static double viewportPosition(IViewport* viewport, bool vertical);
    static double viewportContentLength(IViewport* viewport, bool vertical);
    // Maximum and page size from the viewport; the minimum stays.
    void updateMaximumAndPageSizeAlong(bool vertical);
    // The value for the thumb's leading edge at `along` on its travel.
    double pointToValueAlong(double along, bool vertical);
    // Sizes the thumb for the visible share and places it for the value.
    void placeThumbAlong(bool vertical);
    // The viewport gets the value as passed in, the bar keeps it clamped.
    void setValueAlong(double value, bool vertical);
    // Paging and stepping by the viewport's deltas, the bar's own sizes restored after.
    void changeValueByPageAlong(bool increase, bool vertical);
    void animatePagingAlong(double newValue, double pageSize, bool vertical);
    void changeValueByStepAlong(bool increase, bool vertical);
    // The bar places the thumb: its constraints along the axis go.
    void partAddedAlong(const String& partName, const Dynamic& instance, bool vertical);
    void followViewportPosition(bool vertical);
    void followViewportContentLength(bool vertical);
    // A wheel turn steps the viewport along the axis, then is prevented.
    void stepViewportByWheel(MouseEvent* event, bool vertical);

private:
    // The running animation sends "changeEnd" when it ends.
    bool animatingOnce = false;
    bool trackScrollDown = false;
    bool trackScrolling = false;
    double _pageSize = 20;
    bool _smoothScrolling = true;
    bool _fixedThumbSize = false;
    bool _autoThumbVisibility = true;
    double _repeatInterval = 35;
    double _repeatDelay = 500;
    // The one animation of this bar, made on first use.
    Ref<Animation> _animator;
    // The pointer of the current track press, in the track's space.
    Ref<Point> trackPosition;
    bool steppingDown = false;
    bool steppingUp = false;
    // A step-button press is under way: "changeStart" sent, "changeEnd" due.
    bool isStepping = false;
    Ref<Timer> trackScrollTimer;
    bool pageSizeChanged = false;

    bool canStep(bool increase) { return increase ? get_value() < get_maximum() : get_value() > get_minimum(); }
};

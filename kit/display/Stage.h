#pragma once
// The root of the display list and the frame tick. One frame, on the main thread:
//   1. native input becomes mouse, keyboard and focus events; then the main-thread queue
//   2. due timers and setTimeout callbacks
//   3. "enterFrame" to every display object that listens, on or off the list
//   4. "exitFrame" likewise
//   5. "render" to the on-stage listeners, when invalidate() was called before this step
//   6. paint, when something changed
// Input can be queued at stage coordinates and frames stepped one by one, so tests
// drive the stage without a window and without sleeping.
#include <deque>
#include <functional>
#include "kit/display/DisplayObjectContainer.h"

class Stage : public DisplayObjectContainer {
    RT_CLASS(Stage)
public:
    explicit Stage(int width = 550, int height = 400, int color = 0xFFFFFF);
    ~Stage() override;

    // ---- Size and settings ----
    int get_stageWidth() const { return _stageWidth; }
    int get_stageHeight() const { return _stageHeight; }
    // The window changed size: the content keeps its coordinates; "resize" follows.
    void resize(int width, int height);
    int get_color() const { return _color; }
    void set_color(int v);
    String scaleMode = "noScale";
    String align = "";
    String displayState = "normal";
    String quality = "high";
    bool stageFocusRect = true;
    double get_frameRate() const { return _frameRate; }
    void set_frameRate(double v);

    // ---- Focus ----
    InteractiveObject* get_focus() const { return _focusSelf ? const_cast<Stage*>(this) : _focus.get(); }
    // Sends "focusOut" to the old focus, then "focusIn" to the new one.
    void set_focus(InteractiveObject* o);

    // Asks for a "render" event before the next paint.
    void invalidate() { _invalidated = true; }
    // The object that takes the mouse at a stage point: the topmost visible interactive
    // object there, else the stage.
    InteractiveObject* hitTarget(double x, double y);

    // ---- Frame tick ----
    void frame();
    int64_t frameCount() const { return _frameCount; }
    // Whether the next frame has work of its own: frame listeners, playing clips, queued
    // input, a render request or a new size to paint. Timers and the main-thread queue are
    // not counted; display changes made inside a frame are painted by that frame.
    bool needsFrame() const;

    // ---- Native input, handled at step 1 of the next frame ----
    struct Modifiers {
        bool ctrl = false, alt = false, shift = false;
    };
    enum class Button { Left, Right, Middle };
    void queueMouseMove(double x, double y);
    void queueMouseDown(double x, double y, Button b = Button::Left);
    void queueMouseUp(double x, double y, Button b = Button::Left);
    void queueMouseWheel(double x, double y, int delta);
    void queueMouseLeave();
    void queueKeyDown(int keyCode, int charCode = 0, int keyLocation = 0);
    void queueKeyUp(int keyCode, int charCode = 0, int keyLocation = 0);
    void queueTextInput(const String& text);
    void queueActivation(bool active);
    void setModifiers(Modifiers m) { _mods = m; }
    // Handles queued input now (step 1 alone).
    void processInput();

    // ---- Painting ----
    // Draws the display list into the stage's pixels (premultiplied ARGB, 32 bits).
    using Renderer = std::function<void(Stage& stage, uint32_t* pixels, int width, int height, int stride)>;
    static void setRenderer(Renderer r);
    // The renderer the kit's reset goes back to; installs it too.
    static void setDefaultRenderer(Renderer r);
    // Clears to the stage colour and calls the renderer; answers false when nothing changed.
    bool paint(bool force = false);
    const uint32_t* pixels() const { return _pixels.empty() ? nullptr : _pixels.data(); }
    int64_t paintCount() const { return _paintCount; }

    // ---- Errors that no handler caught ----
    // Dispatches an "uncaughtError" on the stage; traced unless a listener prevents it.
    void reportUncaught(const Dynamic& error);

    // ---- Kit internals ----
    static void requestUpdateAfterEvent();
    // Last pointer position on any stage.
    static double pointerX();
    static double pointerY();
    // A child subtree is leaving the stage: the focus and pointer states let go of it.
    void childLeavingStage(DisplayObject* child);
    // The pointer position, the update-after-event request and the renderer as at start-up.
    static void resetShared();

private:
    friend class DisplayObject;  // marks _displayChanged
    struct Native {
        enum Kind { Move, Down, Up, Wheel, Leave, KeyDown, KeyUp, Text, Activate, Deactivate };
        explicit Native(Kind k, double px = 0, double py = 0) : kind(k), x(px), y(py) {}
        Kind kind;
        double x, y;
        Button button = Button::Left;
        int delta = 0, keyCode = 0, charCode = 0, keyLocation = 0;
        String text;
    };
    void handle(const Native& n);
    void mouseMove(double x, double y);
    void mouseDown(double x, double y, Button b);
    void mouseUp(double x, double y, Button b);
    void mouseWheel(double x, double y, int delta);
    void mouseLeave();
    void key(const Native& n);
    void textInput(const String& text);
    void updateOver(InteractiveObject* target);
    Ref<MouseEvent> mouseEvent(const String& type, InteractiveObject* target, bool bubbles = true,
                               bool cancelable = false, InteractiveObject* related = nullptr, int delta = 0,
                               int clickCount = 0);
    bool dispatchGuarded(DisplayObject* target, const Ref<Event>& e);
    void broadcast(const String& type, bool onStageOnly);
    void afterEventPaint();

    int _stageWidth, _stageHeight, _color;
    double _frameRate = 24;
    bool _invalidated = false;
    bool _sizeChanged = true;
    bool _displayChanged = true;  // per stage: stages paint independently
    int64_t _frameCount = 0, _paintCount = 0;
    std::deque<Native> _input;
    Modifiers _mods;
    // The stage never holds itself: focus on the stage is a flag, and the pointer over it is null.
    Ref<InteractiveObject> _focus, _over;
    bool _focusSelf = false;
    // Weak: the stage itself is often the last thing pressed or clicked, and a program
    // may drop it mid-press.
    WeakRef<InteractiveObject> _pressed, _rightPressed, _lastClick;
    double _lastClickTime = -1e9;
    bool _buttonDown = false;
    std::vector<uint32_t> _pixels;
    std::vector<Ref<DisplayObject>> _broadcastScratch;
};

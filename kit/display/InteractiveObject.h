#pragma once
// A display object that takes mouse, keyboard and focus input.
#include "kit/display/DisplayObject.h"

class KeyboardEvent;
class MouseEvent;

class InteractiveObject : public DisplayObject {
    RT_CLASS(InteractiveObject)
public:
    InteractiveObject();

    bool get_mouseEnabled() const { return _mouseEnabled; }
    virtual void set_mouseEnabled(bool v) { _mouseEnabled = v; }
    bool get_doubleClickEnabled() const { return _doubleClickEnabled; }
    virtual void set_doubleClickEnabled(bool v) { _doubleClickEnabled = v; }
    bool get_tabEnabled() const { return _tabEnabled; }
    void set_tabEnabled(bool v);
    int get_tabIndex() const { return _tabIndex; }
    void set_tabIndex(int v);
    // null (the stage's setting), true or false.
    Dynamic get_focusRect() const { return _focusRect; }
    void set_focusRect(const Dynamic& v) { _focusRect = v; }

    // ---- Kit internals ----
    MouseHit mouseHit(double px, double py) override;
    // Whether a click gives this object the stage focus.
    virtual bool canTakeFocus() { return _tabEnabled; }
    // The pointer moved over or off this object, or the button went down or up on it.
    virtual void pointerStateChanged(bool over, bool down) {}
    // Built-in actions of native input, run once per native event after its dispatch
    // (a copy that a listener dispatches again does not run them).
    virtual void nativeKeyAction(KeyboardEvent* event) {}
    virtual void nativeTextInput(const String& text) {}
    virtual void nativeMouseDown(MouseEvent* event) {}

protected:
    bool _mouseEnabled = true;
    bool _doubleClickEnabled = false;
    bool _tabEnabled = false;
    int _tabIndex = -1;
    Dynamic _focusRect;
};

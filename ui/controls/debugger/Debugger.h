#pragma once
// The on-screen debugger that shows the display list, one per program. Started once with the
// stage; it then listens to the stage's keys and relays wheel events inside itself as
// cancelable copies. It describes any object as XML rows (its children first, then the
// group of secondary members, then the layout members) and follows a row back to its object.
#include "kit/display/Stage.h"
#include "ui/components/Group.h"

class FastXML;

class Debugger : public Group {
    RT_CLASS(Debugger)
public:
    Debugger();

    // The inspected object; setting it announces a cancelable "itemOpen" on the singleton.
    DisplayObject* get_currentTarget() const { return _currentTarget.get(); }
    DisplayObject* set_currentTarget(DisplayObject* value);

    // The stage given to initDebugger; a back link.
    WeakRef<Stage> appStage;
    Ref<DisplayObject> _currentTarget;
    // Members shown at the top level of a display object's description, in this order.
    Ref<Array> layoutProps;
    // Classes whose values are shown as text rather than as rows that open.
    Ref<Array> basicTypes;

    static Ref<Debugger> _instance;
    // Created on the first call.
    static Debugger* get_instance();

    // Lets the mouse through, keeps the stage and listens to its keys. A null stage fails
    // with the null-reference fault.
    void initDebugger(Stage* stage);
    void onKeyDown(Event* event);
    // Capture handler on the debugger: wheel events reach their target as cancelable copies.
    void mouseEventHandler(Event* event);

    // ---- Descriptions ----
    // One level of target as a "root" element: every row guarded, nested objects left as
    // placeholders to describe when opened.
    Ref<FastXML> describe(const Dynamic& target);
    // The object a row stands for, followed from the current target; null when the path
    // no longer leads anywhere.
    Dynamic getTargetByItem(const Dynamic& row);
    // The class name after "::" ("Group" for a framework group, "int" for an integer).
    String getClassName(const Dynamic& value);
    // "key : value", or the key alone.
    String labelFunc(const Dynamic& row);

    Ref<Stage> get_appStage() const { return appStage.lock(); }
    void set_appStage(Stage* value) { appStage.reset(value); }

private:
    // Fills row's value by the value rule: basic values as text, other objects as
    // "[class]" with a placeholder to open.
    void setValue(FastXML* row, const Dynamic& value);
    bool isLayoutProp(const String& name) const;
};

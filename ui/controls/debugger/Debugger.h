#pragma once
// The on-screen debugger that shows the display list, one per program. Started once with the
// stage; it then listens to the stage's keys and relays wheel events inside itself as
// cancelable copies. It describes any object as XML rows (its children first, then its
// parent, then the group of secondary members, then the layout members) and follows a row
// back to its object.
#include "kit/display/Stage.h"
#include "ui/components/Group.h"

class FastXML;
class Label;
class RadioButtonGroup;
class TitleWindow;
class ToggleButton;
class Tree;
class XMLCollection;

class Debugger : public Group {
    RT_CLASS(Debugger)
public:
    Debugger();
    ~Debugger() override;

    // The inspected object; setting it announces a cancelable "itemOpen" on the singleton.
    DisplayObject* get_currentTarget() const { return _currentTarget.get(); }
    DisplayObject* set_currentTarget(DisplayObject* value);

    // ---- Fields (reflection order) ----
    Ref<TitleWindow> window;
    Ref<Label> targetLabel;
    Ref<Label> rectLabel;
    // Its selected flag is the select mode: on, the target follows the mouse.
    Ref<ToggleButton> selectBtn;
    // "显示列表" picks by hit-testing the display list, "鼠标事件" by the stage's over/out.
    Ref<RadioButtonGroup> selectMode;
    Ref<Tree> infoTree;
    bool hasInitialized = false;
    // The stage given to initDebugger; a back link.
    WeakRef<Stage> appStage;
    Ref<XMLCollection> infoDp;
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
    // F11 shows and closes; while shown F5 maximises, and with a target F2/F3 copy the
    // selected row's key/value, F12 toggles select mode, F6 re-targets on the selection.
    void onKeyDown(Event* event);
    // Capture handler on the debugger: wheel events reach their target as cancelable copies.
    void mouseEventHandler(Event* event);
    // On the stage as its last child, sized to it, picking what is under the pointer.
    void show();
    // Off the stage, no target, empty tree, select mode on, stage listeners gone.
    void close(Event* event);
    // Keeps the debugger the stage's last child.
    void onAdded(Event* event);
    void onResize(Event* event);

    // ---- The window (built at the first show) ----
    void init();
    void onWindowComp(Event* event);
    void onTreeComp(Event* event);
    // Floating <-> maximised over the whole debugger.
    void onWindowDoubleClick(Event* event);

    // ---- Picking ----
    void onMouseMove(Event* event);
    void onMouseOver(Event* event);
    void onMouseOut(Event* event);
    // A press with a target locks it and shows its description.
    void onMouseDown(Event* event);
    void onSelectedChange(Event* event);
    void onSelectModeChange(Event* event);
    void commitProperties() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    // ---- The tree ----
    // Describes a row's object the first time the row opens.
    void onTreeOpening(Event* event);
    void onTreeDoubleClick(Event* event);
    // Re-targets on the nearest selected row (or enclosing row) that stands for a display object.
    void changeCurrentTarget();

    // ---- Descriptions (DebuggerRows) ----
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
    // The floating window's geometry while it is maximised.
    double _oldX = NAN, _oldY = NAN, _oldWidth = NAN, _oldHeight = NAN;
    Ref<DisplayObject> _currentTarget;
    // A move waits for the next properties pass.
    bool mouseMoved = false;

    void lockTarget();
    void retarget(DisplayObject* target);
    // The tree's selected row, or null.
    Ref<FastXML> selectedRow();
    void setStageListeners(bool add);
};

#pragma once
// The built-in tool-tip manager. Components with a tool tip are watched for the pointer:
// over one, the tip shows after showDelay and goes after hideDelay, on a stage press or
// when the pointer moves on; right after a tip went, the next target's tip shows at once
// for scrubDelay. One tip instance per tip class is kept and reused. Targets are held
// weakly: a component that dies simply stops being one.
#include <cmath>
#include "kit/display/DisplayObject.h"
#include "kit/utils/Timer.h"
#include "runtime/Property.h"
#include "ui/display/SharedMap.h"
#include "ui/managers/IToolTipManager.h"

class IContainer;
class IToolTipManagerClient;

class ToolTipManagerImpl : public Object, public IToolTipManager {
    RT_CLASS(ToolTipManagerImpl)
public:
    ToolTipManagerImpl();

    // ---- Fields ----
    bool initialized = false;
    Ref<Timer> showTimer;
    Ref<Timer> hideTimer;
    // Its running state marks the scrub window; nobody listens to it.
    Ref<Timer> scrubTimer;
    Dynamic currentTipData;
    WeakRef<Object> previousTarget;
    // Qualified class name -> the one tip of that class.
    Ref<SharedMap> toolTipCacheMap;

    // ---- IToolTipManager ----
    double set_hideDelay(double value) override { return _hideDelay = value; }
    double get_hideDelay() override { return _hideDelay; }
    // Turning it off takes a shown tip down.
    RT_PROPERTY(bool, enabled, true);
    Object* set_currentToolTip(Object* value) override;
    IToolTip* get_currentToolTip() override;
    double set_showDelay(double value) override { return _showDelay = value; }
    double get_showDelay() override { return _showDelay; }
    double set_scrubDelay(double value) override { return _scrubDelay = value; }
    double get_scrubDelay() override { return _scrubDelay; }
    Object* set_currentTarget(Object* value) override;
    Ref<Object> get_currentTarget() override;
    ClassInfo* set_toolTipClass(ClassInfo* value) override { return _p_toolTipClass = value; }
    ClassInfo* get_toolTipClass() override { return _p_toolTipClass; }
    void registerToolTip(DisplayObject* target, const Dynamic& oldToolTip, const Dynamic& newToolTip) override;
    IToolTip* createToolTip(const String& text, double x, double y) override;
    void destroyToolTip(IToolTip* toolTip) override;

    // ---- The hover machinery ----
    void initialize();
    bool mouseIsOver(DisplayObject* target);
    void showImmediately(DisplayObject* target);
    void hideImmediately(DisplayObject* target);
    void checkIfTargetChanged(DisplayObject* displayObject);
    void findTarget(DisplayObject* displayObject);
    void targetChanged();
    // False when no tip can be shown for the current target.
    bool createTip();
    // The tool-tip layer of the target's system manager, else of the current one; null
    // when there is no system manager at all.
    IContainer* get_toolTipContainer();
    void initializeTip();
    void positionTip();
    void showTip();
    void hideTip();
    void reset();
    void toolTipMouseOverHandler(Event* event);
    void toolTipMouseOutHandler(Event* event);
    void showTimer_timerHandler(Event* event);
    void hideTimer_timerHandler(Event* event);
    void stage_mouseDownHandler(Event* event);

    // Null and text loosely equal to "" mean no tool tip.
    static bool isToolTip(const Dynamic& value);

    // Object views of interface-typed members, for reflection.
    Object* currentToolTipObject();
    Object* toolTipContainerObject();
    Ref<Object> previousTargetObject();

private:
    WeakRef<Object> _currentTarget;
    Ref<DisplayObject> _currentToolTip;
    double _hideDelay = 10000;
    double _scrubDelay = 100;
    double _showDelay = 200;
    ClassInfo* _p_toolTipClass = nullptr;
    bool showImmediatelyFlag = false;

    // Takes a tip out of whatever holds it; a tip without a parent is left alone.
    static void removeTip(DisplayObject* tip);
};

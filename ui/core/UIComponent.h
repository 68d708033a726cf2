#pragma once
// Base of every visual component: explicit, measured and actual sizes with limits,
// layout constraints, three-phase invalidation driven by the layout manager, nest level,
// tool tip, enabled flag, owner and system-manager lookup. Subclasses override the hooks
// createChildren, childrenCreated, commitProperties, measure, updateDisplayList and
// childXYChanged.
#include <cmath>
#include "kit/geom/Point.h"
#include "kit/display/Sprite.h"
#include "ui/core/IInvalidating.h"
#include "ui/core/IUIComponent.h"
#include "ui/core/Invalidate.h"
#include "ui/managers/ILayoutManagerClient.h"
#include "ui/managers/IToolTipManagerClient.h"

class UIComponent : public Sprite,
                    public virtual IUIComponent,
                    public virtual ILayoutManagerClient,
                    public virtual IInvalidating,
                    public virtual IToolTipManagerClient {
    RT_CLASS(UIComponent)
public:
    UIComponent();

    // ---- Properties: store, compare, invalidate ----
    // Stores a changed value and invalidates `what` (Invalidate flags); true when it changed.
    template <class T, class V>
    bool assign(T& field, const V& value, unsigned what = Invalidate::None) {
        if (!::assign(field, value)) return false;
        invalidate(what);
        return true;
    }
    // The same, also raising changed (a flag commitProperties reads and clears).
    template <class T, class V>
    bool assign(T& field, const V& value, bool& changed, unsigned what = Invalidate::None) {
        if (!::assign(field, value, changed)) return false;
        invalidate(what);
        return true;
    }
    void invalidate(unsigned what);

    // The tool-tip manager that shows this component's tips binds it to itself here.
    Ref<Object> tooltipManager;

    // ---- The kit's event-dispatcher interface ----
    UI_EVENT_DISPATCHER_FORWARD_TO_BASE(Sprite)

    // ---- Kit display members, overridden ----
    double get_height() override;
    void set_height(double value) override;
    void set_scaleX(double value);
    void set_scaleY(double value);
    double get_width() override;
    void set_width(double value) override;
    void set_x(double value) override;
    void set_y(double value) override;
    bool get_doubleClickEnabled() const { return InteractiveObject::get_doubleClickEnabled(); }
    void set_doubleClickEnabled(bool value) override;
    DisplayObject* addChild(DisplayObject* child) override;
    DisplayObject* addChildAt(DisplayObject* child, int index) override;
    Ref<DisplayObject> removeChild(DisplayObject* child) override;
    Ref<DisplayObject> removeChildAt(int index) override;
    // The kit's own values through the element interfaces.
    double get_x() const override { return DisplayObject::get_x(); }
    double get_y() const override { return DisplayObject::get_y(); }
    double get_scaleX() const override { return DisplayObject::get_scaleX(); }
    double get_scaleY() const override { return DisplayObject::get_scaleY(); }
    void set_name(const String& value) override { DisplayObject::set_name(value); }
    const String& get_name() const override { return DisplayObject::get_name(); }
    void set_alpha(double value) override { DisplayObject::set_alpha(value); }
    double get_alpha() const override { return DisplayObject::get_alpha(); }
    void set_visible(bool value) override { DisplayObject::set_visible(value); }
    bool get_visible() const override { return DisplayObject::get_visible(); }
    DisplayObjectContainer* get_parent() const override { return DisplayObject::get_parent(); }

    // ---- Identity, tool tip, pop-up ----
    UI_PROPERTY(String, id, "", Invalidate::None);
    Dynamic get_toolTip() override { return _p_toolTip; }
    virtual Dynamic set_toolTip(const Dynamic& value) override;
    ClassInfo* get_toolTipClass() override { return _p_toolTipClass; }
    virtual ClassInfo* set_toolTipClass(ClassInfo* value) override;
    UI_PROPERTY(Ref<Point>, toolTipOffset, nullptr, Invalidate::None);
    UI_PROPERTY(String, toolTipPosition, "mouse", Invalidate::None);
    UI_PROPERTY(bool, isPopUp, false, Invalidate::None);

    // ---- Owner and system manager ----
    // The logical owner, else the display parent.
    Ref<Object> get_owner() override;
    void ownerChanged(Object* value) override;
    // Resolved lazily from the display ancestors; a null result is not cached.
    Ref<Object> get_systemManager() override;
    Object* set_systemManager(Object* value) override;

    // ---- Life cycle (see the layout manager) ----
    UI_PROPERTY(bool, updateCompletePendingFlag, false, Invalidate::None);
    // "creationComplete" when it turns true.
    RT_PROPERTY(bool, initialized, false);
    // Pushes level + 1 down to the client children.
    RT_PROPERTY(int, nestLevel, 0);
    // "enabledChanged" on a change.
    RT_PROPERTY(bool, enabled, true);

    // ---- Hooks ----
    virtual void createChildren() {}
    // Invalidates all three phases; overrides call it.
    virtual void childrenCreated();

    // ---- Sizing limits ----
    UI_PROPERTY(double, minWidth, 0, Invalidate::Size);
    UI_PROPERTY(double, maxWidth, 10000, Invalidate::Size);
    UI_PROPERTY(double, minHeight, 0, Invalidate::Size);
    UI_PROPERTY(double, maxHeight, 10000, Invalidate::Size);
    UI_PROPERTY(double, measuredWidth, 0, Invalidate::None);
    UI_PROPERTY(double, measuredHeight, 0, Invalidate::None);
    double get_explicitWidth() override { return _explicitWidth; }
    double get_explicitHeight() override { return _explicitHeight; }

    // ---- Invalidation and validation ----
    virtual void setActualSize(double w, double h) override;
    void invalidateProperties() final;
    virtual void invalidateSize() override;
    virtual void invalidateDisplayList() override;
    virtual void updateDisplayList(double unscaledWidth, double unscaledHeight) {}
    virtual void commitProperties();
    // Sets both measured sizes to 0 in the base.
    virtual void measure();
    virtual void childXYChanged() {}
    void validateProperties() final;
    void validateSize(bool recursive = false) final;
    void validateDisplayList() final;
    void validateNow(bool skipDisplayList = false) final;
    bool measureSizes();
    bool canSkipMeasurement();
    void checkInvalidateFlag(Event* event = nullptr);
    void pri_onAddedToStage(Event* event);
    void initialize();

    // ---- Layout bounds ----
    virtual void setLayoutBoundsSize(double layoutWidth, double layoutHeight) override;
    virtual void setLayoutBoundsPosition(double x, double y) override;
    double get_preferredWidth() override;
    double get_preferredHeight() override;
    double get_preferredX() override;
    double get_preferredY() override;
    double get_layoutBoundsWidth() override;
    double get_layoutBoundsHeight() override;
    double get_layoutBoundsX() override;
    double get_layoutBoundsY() override;
    // The parent hears of both joining and leaving the layout.
    RT_PROPERTY(bool, includeInLayout, true);
    // The same without telling the parent: for a parent that places the component itself
    // and a drag that moves it by hand.
    void setIncludeInLayoutQuietly(bool value) { _includeInLayout = value; }
    // Constraints: a change tells the parent.
    UI_PROPERTY(double, left, NAN, Invalidate::ParentLayout);
    UI_PROPERTY(double, right, NAN, Invalidate::ParentLayout);
    UI_PROPERTY(double, top, NAN, Invalidate::ParentLayout);
    UI_PROPERTY(double, bottom, NAN, Invalidate::ParentLayout);
    UI_PROPERTY(double, horizontalCenter, NAN, Invalidate::ParentLayout);
    UI_PROPERTY(double, verticalCenter, NAN, Invalidate::ParentLayout);
    UI_PROPERTY(double, percentWidth, NAN, Invalidate::ParentLayout);
    UI_PROPERTY(double, percentHeight, NAN, Invalidate::ParentLayout);
    void invalidateParentSizeAndDisplayList();
    void dispatchMoveEvent();
    void dispatchResizeEvent();

    // ---- Focus ----
    UI_PROPERTY(bool, focusEnabled, false, Invalidate::None);
    // Gives the stage focus to this component once the framework knows its stage.
    virtual void setFocus() override;

    // ---- Raw display list (always the kit's, even when addChild is refused) ----
    DisplayObject* addToDisplayList(DisplayObject* child);
    DisplayObject* addToDisplayListAt(DisplayObject* child, int index);
    Ref<DisplayObject> removeFromDisplayList(DisplayObject* child);
    Ref<DisplayObject> removeFromDisplayListAt(int index);

    void dispatchPropertyChangeEvent(const String& prop, const Dynamic& oldValue, const Dynamic& newValue);
    static double escapeNaN(double value) { return std::isnan(value) ? 0 : value; }

    // Reflection of the back-link fields.
    Ref<Object> get__owner() const { return _owner.lock(); }
    void set__owner(Object* value) { _owner.reset(value); }
    Ref<Object> get__systemManager() const { return _systemManager.lock(); }
    void set__systemManager(Object* value) { _systemManager.reset(value); }

protected:
    // Raised by invalidation, cleared by the matching validation; text components read them
    // to validate early.
    bool invalidatePropertiesFlag = false;
    bool invalidateSizeFlag = false;
    bool invalidateDisplayListFlag = false;
    double _explicitWidth = NAN;
    double _explicitHeight = NAN;
    double oldPreferWidth = NAN;
    double oldPreferHeight = NAN;

    void addingChild(DisplayObject* child);
    void childAdded(DisplayObject* child);
    void childRemoved(DisplayObject* child);

private:
    WeakRef<Object> _owner;          // a back link: never owning
    WeakRef<Object> _systemManager;  // cache of the resolved system manager (an ancestor)
    double _width = NAN;
    double _height = NAN;
    ClassInfo* _p_toolTipClass = nullptr;
    bool initializeCalled = false;
    double oldWidth = NAN;
    double oldHeight = NAN;
    double oldX = NAN;
    double oldY = NAN;
    bool validateNowFlag = false;
    bool layoutWidthExplicitlySet = false;
    bool layoutHeightExplicitlySet = false;
    Dynamic _p_toolTip;
};

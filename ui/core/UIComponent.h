#pragma once
// Base of every visual component: explicit, measured and actual sizes with limits,
// layout constraints, three-phase invalidation driven by the layout manager, nest level,
// tool tip, enabled flag, owner and system-manager lookup. Subclasses override the hooks
// createChildren, childrenCreated, commitProperties, measure, updateDisplayList and
// childXYChanged.
#include <cmath>
#include "kit/display/Point.h"
#include "kit/display/Sprite.h"
#include "ui/core/IInvalidating.h"
#include "ui/core/IUIComponent.h"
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

    // ---- Fields (reflection order) ----
    String _id;
    Dynamic _p_toolTip;
    ClassInfo* _p_toolTipClass = nullptr;
    Ref<Point> _toolTipOffset;
    String _toolTipPosition = "mouse";
    bool _isPopUp = false;
    WeakRef<Object> _owner;          // a back link: never owning
    WeakRef<Object> _systemManager;  // cache of the resolved system manager (an ancestor)
    bool _updateCompletePendingFlag = false;
    bool _initialized = false;
    bool initializeCalled = false;
    int _nestLevel = 0;
    bool _enabled = true;
    double oldWidth = NAN;
    double _explicitWidth = NAN;
    double _width = NAN;
    double oldHeight = NAN;
    double _explicitHeight = NAN;
    double _height = NAN;
    double _minWidth = 0;
    double _maxWidth = 10000;
    double _minHeight = 0;
    double _maxHeight = 10000;
    double _measuredWidth = 0;
    double _measuredHeight = 0;
    double oldX = NAN;
    double oldY = NAN;
    bool invalidatePropertiesFlag = false;
    bool invalidateSizeFlag = false;
    double oldPreferWidth = NAN;
    double oldPreferHeight = NAN;
    bool invalidateDisplayListFlag = false;
    bool validateNowFlag = false;
    bool _includeInLayout = true;
    double _left = NAN;
    double _right = NAN;
    double _top = NAN;
    double _bottom = NAN;
    double _horizontalCenter = NAN;
    double _verticalCenter = NAN;
    double _percentWidth = NAN;
    double _percentHeight = NAN;
    bool layoutWidthExplicitlySet = false;
    bool layoutHeightExplicitlySet = false;
    bool _focusEnabled = false;
    // The tool-tip manager that shows this component's tips binds it to itself here.
    Ref<Object> tooltipManager;

    // ---- The kit's event-dispatcher interface ----
    void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    bool dispatchEvent(const Ref<Event>& event) override;
    bool hasEventListener(const String& type) override;
    void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) override;
    bool willTrigger(const String& type) override;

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
    String get_id() { return _id; }
    String set_id(const String& value) { return _id = value; }
    Dynamic get_toolTip() override { return _p_toolTip; }
    virtual Dynamic set_toolTip(const Dynamic& value) override;
    ClassInfo* get_toolTipClass() override { return _p_toolTipClass; }
    virtual ClassInfo* set_toolTipClass(ClassInfo* value) override;
    Ref<Point> get_toolTipOffset() override { return _toolTipOffset; }
    Ref<Point> set_toolTipOffset(const Ref<Point>& value) override { return _toolTipOffset = value; }
    String get_toolTipPosition() override { return _toolTipPosition; }
    String set_toolTipPosition(const String& value) override { return _toolTipPosition = value; }
    bool get_isPopUp() override { return _isPopUp; }
    virtual bool set_isPopUp(bool value) override;

    // ---- Owner and system manager ----
    // The logical owner, else the display parent.
    Object* get_owner() override;
    void ownerChanged(Object* value) override;
    // Resolved lazily from the display ancestors; a null result is not cached.
    Object* get_systemManager() override;
    Object* set_systemManager(Object* value) override;

    // ---- Life cycle (see the layout manager) ----
    bool get_updateCompletePendingFlag() override { return _updateCompletePendingFlag; }
    bool set_updateCompletePendingFlag(bool value) override { return _updateCompletePendingFlag = value; }
    bool get_initialized() override { return _initialized; }
    // "creationComplete" when it turns true.
    bool set_initialized(bool value) override;
    int get_nestLevel() override { return _nestLevel; }
    // Pushes level + 1 down to the client children.
    int set_nestLevel(int level) override;
    bool get_enabled() override { return _enabled; }
    virtual bool set_enabled(bool value) override;

    // ---- Hooks ----
    virtual void createChildren() {}
    // Invalidates all three phases; overrides call it.
    virtual void childrenCreated();

    // ---- Sizing limits ----
    double get_maxWidth() override { return _maxWidth; }
    virtual double set_maxWidth(double value) override;
    double get_minWidth() override { return _minWidth; }
    double set_minWidth(double value) override;
    double get_minHeight() override { return _minHeight; }
    double set_minHeight(double value) override;
    double get_maxHeight() override { return _maxHeight; }
    double set_maxHeight(double value) override;
    double get_measuredWidth() { return _measuredWidth; }
    double set_measuredWidth(double value) { return _measuredWidth = value; }
    double get_measuredHeight() { return _measuredHeight; }
    double set_measuredHeight(double value) { return _measuredHeight = value; }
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
    bool get_includeInLayout() override { return _includeInLayout; }
    bool set_includeInLayout(bool value) override;
    double get_left() override { return _left; }
    double set_left(double value) override;
    double get_right() override { return _right; }
    double set_right(double value) override;
    double get_top() override { return _top; }
    double set_top(double value) override;
    double get_bottom() override { return _bottom; }
    double set_bottom(double value) override;
    double get_horizontalCenter() override { return _horizontalCenter; }
    double set_horizontalCenter(double value) override;
    double get_verticalCenter() override { return _verticalCenter; }
    double set_verticalCenter(double value) override;
    double get_percentWidth() override { return _percentWidth; }
    double set_percentWidth(double value) override;
    double get_percentHeight() override { return _percentHeight; }
    double set_percentHeight(double value) override;
    void invalidateParentSizeAndDisplayList();
    void dispatchMoveEvent();
    void dispatchResizeEvent();

    // ---- Focus ----
    bool get_focusEnabled() override { return _focusEnabled; }
    bool set_focusEnabled(bool value) override { return _focusEnabled = value; }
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
    void addingChild(DisplayObject* child);
    void childAdded(DisplayObject* child);
    void childRemoved(DisplayObject* child);

private:
    // Stores a changed constraint and tells the parent.
    double setConstraint(double& field, double value);
    double setLimit(double& field, double value);
};

#pragma once
// Base of everything on the display list: placement, scaling, alpha, visibility,
// clipping, bounds, coordinate conversion and the capture/target/bubble event flow.
#include "kit/events/EventDispatcher.h"
#include "kit/geom/Rectangle.h"
#include "kit/geom/Transform2D.h"

class DisplayObjectContainer;
class InteractiveObject;
class Stage;
class Array;
class Graphics;

class DisplayObject : public EventDispatcher {
    RT_CLASS(DisplayObject)
public:
    DisplayObject();
    ~DisplayObject() override;

    // ---- Placement and size ----
    double get_x() const { return _x; }
    void set_x(double v);
    double get_y() const { return _y; }
    void set_y(double v);
    double get_scaleX() const { return _scaleX; }
    void set_scaleX(double v);
    double get_scaleY() const { return _scaleY; }
    void set_scaleY(double v);
    double get_rotation() const { return _rotation; }
    void set_rotation(double degrees);
    // Size of the bounds in the parent's space; writing it scales the object.
    virtual double get_width();
    virtual void set_width(double v);
    virtual double get_height();
    virtual void set_height(double v);

    // ---- Appearance ----
    double get_alpha() const { return _alpha; }
    void set_alpha(double v);
    bool get_visible() const { return _visible; }
    void set_visible(bool v);
    const String& get_name() const { return _name; }
    void set_name(const String& v) { _name = v; }
    // Clips to the rectangle and shows the content from its top-left corner (a copy is kept).
    Ref<Rectangle> get_scrollRect() const;
    void set_scrollRect(Rectangle* r);
    Ref<Rectangle> get_scale9Grid() const;
    void set_scale9Grid(Rectangle* r);
    Ref<Array> get_filters() const;
    void set_filters(Array* filters);
    bool get_cacheAsBitmap() const { return _cacheAsBitmap; }
    void set_cacheAsBitmap(bool v) { _cacheAsBitmap = v; }

    // ---- Tree ----
    DisplayObjectContainer* get_parent() const { return _parent; }
    // The stage this object is on, or null.
    Stage* get_stage() const;
    // The top of the display list this object is on: the stage, or null off it.
    DisplayObject* get_root() const;
    // The pointer position in this object's coordinates.
    double get_mouseX();
    double get_mouseY();

    // ---- Geometry ----
    // Bounds in targetCoordinateSpace (this object when null); getRect leaves strokes out.
    Ref<Rectangle> getBounds(DisplayObject* targetCoordinateSpace);
    Ref<Rectangle> getRect(DisplayObject* targetCoordinateSpace);
    // Stage coordinates; with shapeFlag the drawn shapes count, else the bounds.
    bool hitTestPoint(double x, double y, bool shapeFlag = false);
    Ref<Point> localToGlobal(Point* p);
    Ref<Point> globalToLocal(Point* p);

    // ---- Events ----
    void addEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    void removeEventListener(const String& type, const Ref<Function>& listener, bool useCapture = false) override;
    // Capture on the ancestors from the stage down, the target, then (when bubbling)
    // the ancestors upwards. The path is fixed when the dispatch starts.
    bool dispatchEvent(const Ref<Event>& event) override;
    bool willTrigger(const String& type) override;

    // ---- Kit internals (renderer, hit testing) ----
    // The filters without a copy; null when there are none.
    const Array* filtersIfAny() const { return _filters.get(); }
    // The vector graphics this object draws (a shape's or a sprite's), none made.
    virtual Graphics* drawnGraphics() const { return nullptr; }
    // This object as a container, without a cast.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    // From this object's content space to its parent's space (scrollRect offset included).
    Transform2D localTransform() const;
    // From this object's content space to the stage's (or the root's) space.
    Transform2D concatenatedTransform() const;
    // Bounds of the whole subtree in this object's content space.
    virtual Bounds subtreeBounds(bool withStrokes);
    // Own drawn content (graphics, bitmap, text), in content space.
    virtual Bounds contentBounds(bool withStrokes) { return Bounds(); }
    virtual bool contentHit(double x, double y) { return false; }
    // Whether anything drawn in this subtree covers the point (content space; visibility counts).
    virtual bool shapeHit(double x, double y);
    // The interactive object that takes the mouse at a point of the parent's space.
    struct MouseHit {
        bool hit = false;                      // something drawn is under the point
        InteractiveObject* target = nullptr;   // who takes it (null: the nearest taker above)
    };
    virtual MouseHit mouseHit(double px, double py);
    // Appends every object under a point of the parent's space, bottom to top.
    virtual void objectsUnderPoint(double px, double py, Array* out);
    // Maps a parent-space point into content space; false when the scrollRect clips it away.
    bool toContentSpace(double px, double py, double& cx, double& cy) const;
    // Effective alpha down the tree.
    double concatenatedAlpha() const;
    // Something that affects the picture changed: the stage this object is on paints again.
    void markDisplayChanged() const;
    // Whether this object has a listener of this type in the capture or bubble phase.
    bool hasBroadcastListener(const String& type) const { return hasListenersFor(type, false); }

protected:
    friend class DisplayObjectContainer;
    // Called with the new parent (or null) by the container.
    virtual void setParent(DisplayObjectContainer* p) { _parent = p; }
    // Stage membership of this object and its subtree changed.
    virtual void stageChanged(bool onStage);
    bool _isStage = false;

private:
    void updateBroadcast(const String& type);

    DisplayObjectContainer* _parent = nullptr;
    double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true, _cacheAsBitmap = false;
    String _name;
    bool _hasScrollRect = false;
    double _srX = 0, _srY = 0, _srW = 0, _srH = 0;
    Ref<Rectangle> _scale9Grid;
    Ref<Array> _filters;
};

#pragma once
// A display object with an ordered child list; later children are drawn on top.
// The container owns its children; a child's parent link is a plain back pointer.
#include <vector>
#include "kit/display/InteractiveObject.h"

class DisplayObjectContainer : public InteractiveObject {
    RT_CLASS(DisplayObjectContainer)
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    // ---- Children ----
    int get_numChildren() const { return int(_children.size()); }
    // Throws RangeError outside 0 .. numChildren - 1.
    DisplayObject* getChildAt(int index) const;
    // Throws ArgumentError when child is not a child of this container.
    int getChildIndex(DisplayObject* child) const;
    DisplayObject* getChildByName(const String& name) const;
    // This container or a descendant.
    bool contains(DisplayObject* child) const;
    bool get_mouseChildren() const { return _mouseChildren; }
    // Components that remember the requested value override it.
    virtual void set_mouseChildren(bool v) { _mouseChildren = v; }
    bool get_tabChildren() const { return _tabChildren; }
    void set_tabChildren(bool v);

    // ---- Mutators (a child with another parent is removed there first) ----
    virtual DisplayObject* addChild(DisplayObject* child);
    virtual DisplayObject* addChildAt(DisplayObject* child, int index);
    // The removed child is handed back owned: the container may have been its only owner.
    virtual Ref<DisplayObject> removeChild(DisplayObject* child);
    virtual Ref<DisplayObject> removeChildAt(int index);
    virtual void setChildIndex(DisplayObject* child, int index);
    virtual void swapChildren(DisplayObject* child1, DisplayObject* child2);
    virtual void swapChildrenAt(int index1, int index2);
    // Every descendant under a stage point, bottom to top.
    Ref<Array> getObjectsUnderPoint(Point* p);

    // ---- Kit internals ----
    const std::vector<Ref<DisplayObject>>& children() const { return _children; }
    DisplayObjectContainer* asContainer() override { return this; }
    Bounds subtreeBounds(bool withStrokes) override;
    bool shapeHit(double x, double y) override;
    MouseHit mouseHit(double px, double py) override;
    void objectsUnderPoint(double px, double py, Array* out) override;
    // The child hit test in content space (mouseChildren decides who takes it).
    MouseHit mouseHitContent(double cx, double cy);

protected:
    void stageChanged(bool onStage) override;

private:
    void checkIndex(int index, int max) const;
    std::vector<Ref<DisplayObject>> _children;
    bool _mouseChildren = true;
    bool _tabChildren = true;
};

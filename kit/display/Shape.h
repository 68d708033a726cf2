#pragma once
// A display object that only draws vector graphics; it takes no input itself.
#include "kit/display/DisplayObject.h"
#include "kit/display/Graphics.h"

class Shape : public DisplayObject {
    RT_CLASS(Shape)
public:
    Shape();
    ~Shape() override;
    Graphics* get_graphics();
    Graphics* graphicsIfAny() const { return _graphics.get(); }
    Graphics* drawnGraphics() const override { return _graphics.get(); }
    Bounds contentBounds(bool withStrokes) override;
    bool contentHit(double x, double y) override;

private:
    Ref<Graphics> _graphics;
};

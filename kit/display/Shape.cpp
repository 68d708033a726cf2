/*
 * Creates its Graphics on first request; until then bounds are empty and no point hits.
 */
#include "kit/display/Shape.h"
#include "runtime/ClassBuilder.h"

Shape::Shape() = default;

Shape::~Shape() {
    // Others may still hold the Graphics, so it must forget this owner.
    if (_graphics) _graphics->setOwner(nullptr);
}

Graphics* Shape::get_graphics() {
    if (!_graphics) {
        _graphics = make<Graphics>();
        _graphics->setOwner(this);
    }
    return _graphics.get();
}

Bounds Shape::contentBounds(bool withStrokes) { return _graphics ? _graphics->bounds(withStrokes) : Bounds(); }

bool Shape::contentHit(double x, double y) { return _graphics && _graphics->hitTest(x, y); }

RT_REGISTER_CLASS(Shape, "kit.display.Shape", DisplayObject) {
    RT_PROP_ONLY_READONLY(graphics);
}

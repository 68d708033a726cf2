/*
 * Stores a corner and a size and derives the right and bottom edges from them, so those edges have
 * no state of their own. Setters may leave a negative size; isEmpty() treats that as empty, and
 * union_() relies on it to skip such operands.
 */
#pragma once
// An axis-aligned rectangle: top-left corner, width and height.
#include "kit/geom/Point.h"

class Rectangle : public Object {
    RT_CLASS(Rectangle)
public:
    explicit Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}
    double x, y, width, height;

    // ---- Edges ----
    double get_left() const { return x; }
    // The right edge stays put: x 10 and width 20 with left set to 15 gives width 15, still ending
    // at 30. The width must change first, while x holds the old edge.
    void set_left(double v) { width -= v - x; x = v; }
    double get_right() const { return x + width; }
    // Moves only the right edge; a value left of x makes the width negative.
    void set_right(double v) { width = v - x; }
    double get_top() const { return y; }
    void set_top(double v) { height -= v - y; y = v; }
    double get_bottom() const { return y + height; }
    void set_bottom(double v) { height = v - y; }
    // These are new points, so changing one does not move the rectangle.
    Ref<Point> get_topLeft() const { return make<Point>(x, y); }
    Ref<Point> get_bottomRight() const { return make<Point>(x + width, y + height); }
    Ref<Point> get_size() const { return make<Point>(width, height); }

    // ---- Tests ----
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool containsPoint(Point* p) const;
    bool containsRect(Rectangle* r) const;
    // True only for a positive overlap: touching edges do not intersect.
    bool intersects(Rectangle* r) const;
    // Written as a negated test so that a NaN size also counts as empty.
    bool isEmpty() const { return !(width > 0 && height > 0); }
    bool equals(Rectangle* r) const;

    // ---- Results ----
    Ref<Rectangle> intersection(Rectangle* r) const;
    Ref<Rectangle> union_(Rectangle* r) const;
    Ref<Rectangle> clone() const { return make<Rectangle>(x, y, width, height); }

    // ---- Changes ----
    void setEmpty() { x = y = width = height = 0; }
    void offset(double dx, double dy) { x += dx; y += dy; }
    // Grows by dx and dy on both sides, so the centre stays in place; negative amounts shrink.
    void inflate(double dx, double dy) { x -= dx; width += 2 * dx; y -= dy; height += 2 * dy; }
    void setTo(double nx, double ny, double w, double h) { x = nx; y = ny; width = w; height = h; }
    void copyFrom(Rectangle* r);

    String toString() override;  // "(x=0, y=0, w=10, h=10)"
};

/*
 * Pairs mutable x and y coordinates with operations that either change them in place or return a
 * new Point, leaving the original alone.
 */
#pragma once
// A point in two dimensions.
#include "runtime/Dynamic.h"

class Point : public Object {
    RT_CLASS(Point)
public:
    explicit Point(double x = 0, double y = 0) : x(x), y(y) {}
    double x, y;

    double get_length() const;
    Ref<Point> add(Point* v) const;
    Ref<Point> subtract(Point* v) const;
    Ref<Point> clone() const { return make<Point>(x, y); }
    // Null is simply unequal, and a NaN coordinate makes a point unequal even to itself.
    bool equals(Point* p) const { return p && p->x == x && p->y == y; }
    void normalize(double thickness);
    void offset(double dx, double dy) { x += dx; y += dy; }
    void setTo(double nx, double ny) { x = nx; y = ny; }
    // Null leaves the point unchanged, whereas add() and subtract() fault on it.
    void copyFrom(Point* p) { if (p) { x = p->x; y = p->y; } }
    String toString() override;  // "(x=1, y=2)"

    static double distance(Point* a, Point* b);
    static Ref<Point> interpolate(Point* a, Point* b, double f);
    static Ref<Point> polar(double len, double angle);
};

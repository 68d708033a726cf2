/*
 * Computes lengths, sums and positions for points. Arithmetic between points returns a new Point
 * and leaves the operands alone, while normalize() rewrites the point itself.
 */
#include "kit/geom/Point.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

double Point::get_length() const { return std::sqrt(x * x + y * y); }

Ref<Point> Point::add(Point* v) const {
    if (!v) throwFault(Fault::NullObjectReference);
    return make<Point>(x + v->x, y + v->y);
}

Ref<Point> Point::subtract(Point* v) const {
    if (!v) throwFault(Fault::NullObjectReference);
    return make<Point>(x - v->x, y - v->y);
}

// Keeps the direction and sets the length: (3, 4) with thickness 10 becomes (6, 8). A point at the
// origin has no direction and stays unchanged, which also avoids dividing by zero.
void Point::normalize(double thickness) {
    double len = get_length();
    if (len == 0) return;
    x = x / len * thickness;
    y = y / len * thickness;
}

String Point::toString() { return "(x=" + floatToText(x) + ", y=" + floatToText(y) + ")"; }

double Point::distance(Point* a, Point* b) {
    if (!a || !b) throwFault(Fault::NullObjectReference);
    // hypot avoids overflow in the intermediate squares.
    return std::hypot(a->x - b->x, a->y - b->y);
}

// f = 1 gives a, f = 0 gives b.
Ref<Point> Point::interpolate(Point* a, Point* b, double f) {
    if (!a || !b) throwFault(Fault::NullObjectReference);
    // f is not clamped, so 2 lands as far beyond a as b lies before it.
    return make<Point>(b->x + f * (a->x - b->x), b->y + f * (a->y - b->y));
}

// The angle is in radians; length 2 at angle 0 gives (2, 0).
Ref<Point> Point::polar(double len, double angle) {
    return make<Point>(len * std::cos(angle), len * std::sin(angle));
}

RT_REGISTER_CLASS(Point, "kit.geom.Point", Object) {
    b.ctor<double, double>({Dynamic(0), Dynamic(0)});
    RT_FIELD(x);
    RT_FIELD(y);
    RT_PROP_ONLY_READONLY(length);
    RT_METHOD(add);
    RT_METHOD(subtract);
    RT_METHOD(clone);
    RT_METHOD(equals);
    RT_METHOD(normalize);
    RT_METHOD(offset);
    RT_METHOD(setTo);
    RT_METHOD(copyFrom);
    RT_METHOD(toString);
    b.staticMethod("distance", &Point::distance);
    b.staticMethod("interpolate", &Point::interpolate);
    b.staticMethod("polar", &Point::polar);
}

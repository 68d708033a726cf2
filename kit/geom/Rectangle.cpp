/*
 * Tests and combines rectangles by comparing their left, top, right and bottom edges, the last two
 * computed from position and size. Intersection and union return new rectangles and leave both
 * operands alone. Except for equals(), the methods taking an object fault on null.
 */
#include "kit/geom/Rectangle.h"
#include <algorithm>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

static void rectangleNeed(const void* p) {
    if (!p) throwFault(Fault::NullObjectReference);
}

// Follows contains(): a point on the left or top edge is inside, one on the right or bottom edge
// is not.
bool Rectangle::containsPoint(Point* p) const {
    rectangleNeed(p);
    return contains(p->x, p->y);
}

// Edges may coincide, so a non-empty rectangle contains itself, but an empty r is never contained,
// wherever it lies.
bool Rectangle::containsRect(Rectangle* r) const {
    rectangleNeed(r);
    if (r->isEmpty()) return false;
    return r->x >= x && r->y >= y && r->x + r->width <= x + width && r->y + r->height <= y + height;
}

bool Rectangle::intersects(Rectangle* r) const {
    rectangleNeed(r);
    double l = std::max(x, r->x), t = std::max(y, r->y);
    double rr = std::min(x + width, r->x + r->width), bb = std::min(y + height, r->y + r->height);
    return rr > l && bb > t;
}

bool Rectangle::equals(Rectangle* r) const {
    return r && r->x == x && r->y == y && r->width == width && r->height == height;
}

Ref<Rectangle> Rectangle::intersection(Rectangle* r) const {
    rectangleNeed(r);
    // The overlap runs from the larger of the near edges to the smaller of the far ones: spans
    // 0..10 and 5..15 give 5..10, width 5.
    double l = std::max(x, r->x), t = std::max(y, r->y);
    double rr = std::min(x + width, r->x + r->width), bb = std::min(y + height, r->y + r->height);
    // Without a positive overlap the result is 0, 0, 0, 0 rather than a negative size.
    if (rr <= l || bb <= t) return make<Rectangle>();
    return make<Rectangle>(l, t, rr - l, bb - t);
}

Ref<Rectangle> Rectangle::union_(Rectangle* r) const {
    rectangleNeed(r);
    // An empty rectangle adds nothing; otherwise its position alone would stretch the result. If
    // both are empty, the copy of r is returned.
    if (isEmpty()) return r->clone();
    if (r->isEmpty()) return clone();
    double l = std::min(x, r->x), t = std::min(y, r->y);
    double rr = std::max(x + width, r->x + r->width), bb = std::max(y + height, r->y + r->height);
    return make<Rectangle>(l, t, rr - l, bb - t);
}

void Rectangle::copyFrom(Rectangle* r) {
    rectangleNeed(r);
    setTo(r->x, r->y, r->width, r->height);
}

String Rectangle::toString() {
    return "(x=" + floatToText(x) + ", y=" + floatToText(y) + ", w=" + floatToText(width) +
           ", h=" + floatToText(height) + ")";
}

RT_REGISTER_CLASS(Rectangle, "kit.geom.Rectangle", Object) {
    b.ctor<double, double, double, double>({Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0)});
    RT_FIELD(x);
    RT_FIELD(y);
    RT_FIELD(width);
    RT_FIELD(height);
    RT_PROP_ONLY(left);
    RT_PROP_ONLY(right);
    RT_PROP_ONLY(top);
    RT_PROP_ONLY(bottom);
    RT_PROP_ONLY_READONLY(topLeft);
    RT_PROP_ONLY_READONLY(bottomRight);
    RT_PROP_ONLY_READONLY(size);
    RT_METHOD(contains);
    RT_METHOD(containsPoint);
    RT_METHOD(containsRect);
    RT_METHOD(intersects);
    RT_METHOD(isEmpty);
    RT_METHOD(equals);
    RT_METHOD(intersection);
    // union is a C++ keyword, so the method has a trailing underscore and its registered name is
    // given by hand.
    b.method("union", &Rectangle::union_);
    RT_METHOD(clone);
    RT_METHOD(setEmpty);
    RT_METHOD(offset);
    RT_METHOD(inflate);
    RT_METHOD(setTo);
    RT_METHOD(copyFrom);
    RT_METHOD(toString);
}

#pragma once
// A 2-D affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "kit/geom/Point.h"
#include "kit/geom/Transform2D.h"

class Matrix : public Object {
    RT_CLASS(Matrix)
public:
    explicit Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
    double a, b, c, d, tx, ty;

    void identity() { a = d = 1; b = c = tx = ty = 0; }
    void scale(double sx, double sy);
    void translate(double dx, double dy) { tx += dx; ty += dy; }
    void rotate(double angle);
    // Applies m after this matrix.
    void concat(Matrix* m);
    // A matrix without an inverse becomes the zero scale with its translation negated away.
    void invert();
    Ref<Matrix> clone() const { return make<Matrix>(a, b, c, d, tx, ty); }
    Ref<Point> transformPoint(Point* p) const;
    Ref<Point> deltaTransformPoint(Point* p) const;
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    // The box gradients are drawn in: the unit gradient square (-819.2..819.2) mapped to the box.
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);
    void setTo(double a, double b, double c, double d, double tx, double ty);
    void copyFrom(Matrix* m);
    String toString() override;  // "(a=1, b=0, c=0, d=1, tx=0, ty=0)"

    Transform2D toTransform() const { return {a, b, c, d, tx, ty}; }
    void fromTransform(const Transform2D& t) { setTo(t.a, t.b, t.c, t.d, t.tx, t.ty); }
};

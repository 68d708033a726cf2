/*
 * Changes and applies an affine matrix in place. Rotation, concatenation and inversion copy the
 * six fields into a Transform2D, compute there and store the result through setTo(), so no field
 * is overwritten while still needed. Methods that take an object fault on null before changing
 * anything.
 */
#include "kit/geom/Matrix.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

// The scale acts after the existing mapping, so the translation is scaled too: tx 10 with sx 2
// becomes 20.
void Matrix::scale(double sx, double sy) {
    a *= sx; b *= sy; c *= sx; d *= sy; tx *= sx; ty *= sy;
}

// Turns about the origin by an angle in radians, carrying the translation along: a quarter turn
// moves (10, 0) to about (0, 10).
void Matrix::rotate(double angle) {
    Transform2D r{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
    fromTransform(toTransform().then(r));
}

void Matrix::concat(Matrix* m) {
    if (!m) throwFault(Fault::NullObjectReference);
    fromTransform(toTransform().then(m->toTransform()));
}

void Matrix::invert() {
    Transform2D inv;
    if (toTransform().invert(inv)) {
        fromTransform(inv);
    } else {
        // With no inverse to store, every point now maps to the negated translation.
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
    }
}

Ref<Point> Matrix::transformPoint(Point* p) const {
    if (!p) throwFault(Fault::NullObjectReference);
    return make<Point>(a * p->x + c * p->y + tx, b * p->x + d * p->y + ty);
}

// Leaves out tx and ty, as suits a distance or direction rather than a position.
Ref<Point> Matrix::deltaTransformPoint(Point* p) const {
    if (!p) throwFault(Fault::NullObjectReference);
    return make<Point>(a * p->x + c * p->y, b * p->x + d * p->y);
}

// Same result as identity, rotate, scale and translate in that order: the scale works along the
// axes after the turn.
void Matrix::createBox(double sx, double sy, double rotation, double x, double y) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    setTo(cs * sx, sn * sy, -sn * sx, cs * sy, x, y);
}

void Matrix::createGradientBox(double width, double height, double rotation, double x, double y) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    // 1638.4 is the side of the gradient square, which is centred on the origin, hence the half
    // sizes added below. Width 100 at x 10 without rotation sends -819.2 to -50 + 60 = 10 and
    // 819.2 to 110.
    double sx = width / 1638.4, sy = height / 1638.4;
    setTo(cs * sx, sn * sy, -sn * sx, cs * sy, x + width / 2, y + height / 2);
}

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na; b = nb; c = nc; d = nd; tx = ntx; ty = nty;
}

void Matrix::copyFrom(Matrix* m) {
    if (!m) throwFault(Fault::NullObjectReference);
    setTo(m->a, m->b, m->c, m->d, m->tx, m->ty);
}

String Matrix::toString() {
    return "(a=" + floatToText(a) + ", b=" + floatToText(b) + ", c=" + floatToText(c) + ", d=" + floatToText(d) +
           ", tx=" + floatToText(tx) + ", ty=" + floatToText(ty) + ")";
}

RT_REGISTER_CLASS(Matrix, "kit.geom.Matrix", Object) {
    b.ctor<double, double, double, double, double, double>(
        {Dynamic(1), Dynamic(0), Dynamic(0), Dynamic(1), Dynamic(0), Dynamic(0)});
    RT_FIELD(a);
    RT_FIELD(b);
    RT_FIELD(c);
    RT_FIELD(d);
    RT_FIELD(tx);
    RT_FIELD(ty);
    RT_METHOD(identity);
    RT_METHOD(scale);
    RT_METHOD(translate);
    RT_METHOD(rotate);
    RT_METHOD(concat);
    RT_METHOD(invert);
    RT_METHOD(clone);
    RT_METHOD(transformPoint);
    RT_METHOD(deltaTransformPoint);
    RT_METHOD(createBox, {Dynamic(0), Dynamic(0), Dynamic(0)});
    RT_METHOD(createGradientBox, {Dynamic(0), Dynamic(0), Dynamic(0)});
    RT_METHOD(setTo);
    RT_METHOD(copyFrom);
    RT_METHOD(toString);
}

#include "kit/geom/Matrix.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"

void Matrix::scale(double sx, double sy) {
    a *= sx; b *= sy; c *= sx; d *= sy; tx *= sx; ty *= sy;
}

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
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
    }
}

Ref<Point> Matrix::transformPoint(Point* p) const {
    if (!p) throwFault(Fault::NullObjectReference);
    return make<Point>(a * p->x + c * p->y + tx, b * p->x + d * p->y + ty);
}

Ref<Point> Matrix::deltaTransformPoint(Point* p) const {
    if (!p) throwFault(Fault::NullObjectReference);
    return make<Point>(a * p->x + c * p->y, b * p->x + d * p->y);
}

void Matrix::createBox(double sx, double sy, double rotation, double x, double y) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    setTo(cs * sx, sn * sy, -sn * sx, cs * sy, x, y);
}

void Matrix::createGradientBox(double width, double height, double rotation, double x, double y) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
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
    b.field("a", &Matrix::a);
    b.field("b", &Matrix::b);
    b.field("c", &Matrix::c);
    b.field("d", &Matrix::d);
    b.field("tx", &Matrix::tx);
    b.field("ty", &Matrix::ty);
    b.method("identity", &Matrix::identity);
    b.method("scale", &Matrix::scale);
    b.method("translate", &Matrix::translate);
    b.method("rotate", &Matrix::rotate);
    b.method("concat", &Matrix::concat);
    b.method("invert", &Matrix::invert);
    b.method("clone", &Matrix::clone);
    b.method("transformPoint", &Matrix::transformPoint);
    b.method("deltaTransformPoint", &Matrix::deltaTransformPoint);
    b.method("createBox", &Matrix::createBox, {Dynamic(0), Dynamic(0), Dynamic(0)});
    b.method("createGradientBox", &Matrix::createGradientBox, {Dynamic(0), Dynamic(0), Dynamic(0)});
    b.method("setTo", &Matrix::setTo);
    b.method("copyFrom", &Matrix::copyFrom);
    b.method("toString", &Matrix::toString);
}

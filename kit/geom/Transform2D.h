#pragma once
// A plain 2-D affine transform and bounds box used inside the kit (no allocation).
// x' = a*x + c*y + tx, y' = b*x + d*y + ty
#include <algorithm>
#include <cmath>
#include <limits>

struct Transform2D {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform2D translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // this then o (o applied after this).
    Transform2D then(const Transform2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c,
                c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    // False when the transform cannot be inverted (zero scale).
    bool invert(Transform2D& out) const {
        double det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return false;
        out.a = d / det;
        out.b = -b / det;
        out.c = -c / det;
        out.d = a / det;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

// Axis-aligned box; empty until the first point is added.
struct Bounds {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;

    bool empty() const { return !(minX <= maxX && minY <= maxY); }
    void add(double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    void add(const Bounds& o) {
        if (o.empty()) return;
        add(o.minX, o.minY);
        add(o.maxX, o.maxY);
    }
    // The box of this box's four corners under t.
    Bounds transformed(const Transform2D& t) const {
        Bounds r;
        if (empty()) return r;
        double x, y;
        t.apply(minX, minY, x, y); r.add(x, y);
        t.apply(maxX, minY, x, y); r.add(x, y);
        t.apply(minX, maxY, x, y); r.add(x, y);
        t.apply(maxX, maxY, x, y); r.add(x, y);
        return r;
    }
    bool contains(double x, double y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    double width() const { return empty() ? 0 : maxX - minX; }
    double height() const { return empty() ? 0 : maxY - minY; }
};

/*
 * Paints a bitmap stretched to a width and height, whole or as nine slices. Setters store a value,
 * raise its flag and schedule validateProperties; that leads through commitProperties to
 * applyBitmapData, which stretches the bitmap itself or hands over to applyScaledBitmapData when a
 * grid is set. The sliced paint works from two cached tables of grid lines, one in bitmap pixels
 * and one in painted pixels. A new bitmap or grid drops both, a new size only the second. All
 * instances share one matrix, refilled before each fill.
 */
#include "ui/display/Scale9GridBitmap.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "ui/core/StaticReset.h"

Ref<Matrix> Scale9GridBitmap::_ajc_matrix;
UI_STATIC_RESET(Scale9GridBitmap::_ajc_matrix);

namespace {
// Rounds half up; NaN stays NaN.
double nearest(double x) { return std::floor(x + 0.5); }

// Row i, column j holds the point (xs[j], ys[i]), so one slice lies between the points [i][j] and
// [i + 1][j + 1].
Ref<Array> gridOf(const double ys[4], const double xs[4]) {
    Ref<Array> rows = make<Array>();
    for (int i = 0; i < 4; ++i) {
        Ref<Array> row = make<Array>();
        for (int j = 0; j < 4; ++j) row->push(Dynamic(make<Point>(xs[j], ys[i])));
        rows->push(Dynamic(row));
    }
    return rows;
}

Point* gridPoint(Array* grid, int i, int j) { return grid->get(i).as<Array>()->get(j).as<Point>(); }
}  // namespace

Scale9GridBitmap::Scale9GridBitmap(BitmapData* bitmapData, Graphics* target, bool smoothing) {
    this->target = target ? Ref<Graphics>(target) : Ref<Graphics>(get_graphics());
    _smoothing = smoothing;
    if (bitmapData) set_bitmapData(bitmapData);
}

// Creates the matrix whenever the static is null, so setting it to null only makes the next call
// start a new one.
Ref<Matrix> Scale9GridBitmap::get_matrix() {
    if (!_ajc_matrix) _ajc_matrix = make<Matrix>();
    return _ajc_matrix;
}

Ref<Matrix> Scale9GridBitmap::set_matrix(const Ref<Matrix>& value) { return _ajc_matrix = value; }

// ---- Setters ----

bool Scale9GridBitmap::set_smoothing(bool value) {
    if (assign(_smoothing, value, smoothingChanged)) invalidateProperties();
    return value;
}

Ref<BitmapData> Scale9GridBitmap::set_bitmapData(BitmapData* value) {
    if (value == _bitmapData.get()) return _bitmapData;
    _bitmapData = value;
    // Both tables are worked out from the bitmap's size, so neither may outlive the bitmap.
    cachedSourceGrid = nullptr;
    cachedDestGrid = nullptr;
    if (value) {
        // The filter size is taken off here and added back when painting: a bitmap 100 wide with
        // filterWidth 10 gives a width of 90 and is painted 100 wide.
        if (!widthExplicitSet) _width = value->get_width() - filterWidth;
        if (!heightExplicitSet) _height = value->get_height() - filterHeight;
        bitmapDataChanged = true;
        invalidateProperties();
    } else {
        target->clear();
        if (!widthExplicitSet) _width = NAN;
        if (!heightExplicitSet) _height = NAN;
    }
    return _bitmapData;
}

Ref<Rectangle> Scale9GridBitmap::set_scale9Grid(Rectangle* value) {
    // The stored rectangle edited in place and passed again equals itself, so nothing is
    // repainted; pass another rectangle to change the grid. Null gets through and goes back to
    // stretching the whole bitmap.
    if (value && _scale9Grid && value->equals(_scale9Grid.get())) return _scale9Grid;
    cachedSourceGrid = nullptr;
    cachedDestGrid = nullptr;
    _scale9Grid = value;
    scale9GridChanged = true;
    invalidateProperties();
    return _scale9Grid;
}

Ref<Point> Scale9GridBitmap::set_offsetPoint(Point* value) {
    // Points are compared by identity, unlike the grid: another point with equal coordinates still
    // schedules a paint.
    if (value == _offsetPoint.get()) return _offsetPoint;
    _offsetPoint = value;
    offsetPointChanged = true;
    invalidateProperties();
    return _offsetPoint;
}

void Scale9GridBitmap::set_width(double value) {
    if (value == _width) return;
    _width = value;
    widthChanged = true;
    widthExplicitSet = !std::isnan(value);
    invalidateProperties();
}

void Scale9GridBitmap::set_height(double value) {
    if (value == _height) return;
    _height = value;
    heightChanged = true;
    heightExplicitSet = !std::isnan(value);
    invalidateProperties();
}

// ---- Deferred painting ----

void Scale9GridBitmap::invalidateProperties() {
    deferred.schedule(this, get_stage(), bindMethod(this, &Scale9GridBitmap::validateProperties));
}

void Scale9GridBitmap::validateProperties(Event*) {
    // Holds the shape until the last write to its flag, even if ending the deferral or painting
    // drops other references.
    KeepAlive keep(this);
    deferred.finish();
    commitProperties();
    invalidateFlag = false;
}

void Scale9GridBitmap::validateNow() {
    if (invalidateFlag) validateProperties(nullptr);
}

void Scale9GridBitmap::commitProperties() {
    if (bitmapDataChanged || widthChanged || heightChanged || scale9GridChanged || offsetPointChanged ||
        smoothingChanged) {
        // With no bitmap there is nothing to draw, and set_bitmapData has already cleared the
        // target.
        if (_bitmapData) applyBitmapData();
        scale9GridChanged = false;
        offsetPointChanged = false;
        smoothingChanged = false;
    }
}

// ---- Painting ----

void Scale9GridBitmap::applyBitmapData() {
    target->clear();
    if (_scale9Grid) {
        if (widthChanged || heightChanged) {
            // Only the painted lines depend on the size; the source lines do not and are kept.
            cachedDestGrid = nullptr;
            widthChanged = false;
            heightChanged = false;
        }
        // The target was cleared above, so a side of zero leaves it empty.
        if (_height == 0 || _width == 0) return;
        applyScaledBitmapData(this);
        return;
    }
    if (_height == 0 || _width == 0 || !_bitmapData) return;
    double ox = _offsetPoint ? _offsetPoint->x : 0, oy = _offsetPoint ? _offsetPoint->y : 0;
    double w = _width + filterWidth, h = _height + filterHeight;
    Ref<Matrix> m = get_matrix();
    // The shared matrix still holds the transform of the last fill, of this or another instance.
    m->identity();
    // The bitmap and the rectangle get the same origin and size, so they cover each other: a
    // bitmap 50 wide painted 100 wide at x offset 5 is scaled by 2 and fills 5 to 105.
    m->scale(w / _bitmapData->get_width(), h / _bitmapData->get_height());
    m->translate(ox, oy);
    target->beginBitmapFill(_bitmapData.get(), m.get(), false, _smoothing);
    target->drawRect(ox, oy, w, h);
    target->endFill();
}

void Scale9GridBitmap::applyScaledBitmapData(Scale9GridBitmap* s) {
    if (!s) throwFault(Fault::NullObjectReference);
    BitmapData* b = s->_bitmapData.get();
    Rectangle* grid = s->_scale9Grid.get();
    if (!b || !grid) return;
    double bw = b->get_width(), bh = b->get_height();
    double W = s->filterWidth + s->get_width(), H = s->filterHeight + s->get_height();
    double ox = s->_offsetPoint ? s->_offsetPoint->x : 0, oy = s->_offsetPoint ? s->_offsetPoint->y : 0;
    // The offset counts in bitmap pixels and grows with the painting: 3 pixels on a bitmap 100
    // wide become 6 when W is 200.
    double offX = nearest(W * ox / bw), offY = nearest(oy * H / bh);

    // A working copy; the stored grid never changes.
    Ref<Rectangle> g = make<Rectangle>(grid->x - nearest(ox), grid->y - nearest(oy), grid->width, grid->height);
    // An empty row or column is widened by one pixel, inwards at the bitmap's edge.
    if (g->get_top() == g->get_bottom()) {
        // The paint loop skips a slice without source height, so an empty centre row would leave a
        // gap between the borders. A row from 10 to 10 in a bitmap 20 high becomes 10 to 11; one
        // at 20 becomes 19 to 20.
        if (bh > g->get_bottom()) g->set_bottom(g->get_bottom() + 1);
        else g->set_top(g->get_top() - 1);
    }
    if (g->get_left() == g->get_right()) {
        if (bw > g->get_right()) g->set_right(g->get_right() + 1);
        else g->set_left(g->get_left() - 1);
    }
    // Must come before the destination table, because fitting the borders there moves the edges of
    // g.
    if (!s->cachedSourceGrid) {
        double ys[4] = {0, g->get_top(), g->get_bottom(), bh};
        double xs[4] = {0, g->get_left(), g->get_right(), bw};
        s->cachedSourceGrid = gridOf(ys, xs);
    }
    if (!s->cachedDestGrid) {
        // The right and bottom borders keep their bitmap size.
        double R = W - (bw - g->get_right());
        // For a bitmap 30 high with rows split at 10 and 20, painted 100 high, B is 100 - (30 -
        // 20) = 90: the borders stay 10 high and the centre stretches from 10 to 80.
        double B = H - (bh - g->get_bottom());
        // With side borders of 20 and 10 and W = 15, X is 15 / (10 / 20 + 1) = 10. Left and right
        // lines both land on 10, so the borders get 10 and 5 and the centre column vanishes.
        if (bw - g->width > W) {
            // The side borders do not fit: share W between them by their bitmap widths.
            double X = nearest(W / ((bw - g->get_right()) / g->get_left() + 1));
            // Two borders of zero width make 0 / 0 above, and the NaN would spread into the grid
            // lines.
            if (std::isnan(X)) X = 0;
            g->set_right(X);
            g->set_left(X);
            R = X;
        }
        // The same sharing for the top and bottom borders, independent of the columns.
        if (bh - g->height > H) {
            double Y = nearest(H / ((bh - g->get_bottom()) / g->get_top() + 1));
            if (std::isnan(Y)) Y = 0;
            g->set_bottom(Y);
            g->set_top(Y);
            B = Y;
        }
        double ys[4] = {0, g->get_top(), B, H};
        double xs[4] = {0, g->get_left(), R, W};
        s->cachedDestGrid = gridOf(ys, xs);
    }
    Graphics* target = s->target.get();
    // The method can be called directly, without applyBitmapData, so it clears the target itself.
    target->clear();
    Ref<Matrix> m = get_matrix();
    Array* src = s->cachedSourceGrid.get();
    Array* dst = s->cachedDestGrid.get();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Point* s0 = gridPoint(src, i, j);
            Point* s1 = gridPoint(src, i + 1, j + 1);
            Point* d0 = gridPoint(dst, i, j);
            Point* d1 = gridPoint(dst, i + 1, j + 1);
            double sw = s1->x - s0->x, sh = s1->y - s0->y;
            double pw = d1->x - d0->x, ph = d1->y - d0->y;
            // Skips slices with no area on either side, such as a missing border or a collapsed
            // centre; this also keeps sw and sh from dividing by zero below.
            if (pw == 0 || ph == 0 || sw == 0 || sh == 0) continue;
            m->identity();
            m->scale(pw / sw, ph / sh);
            // Moves the scaled slice so that its source corner meets its painted corner. A slice
            // from 10 to 20 painted at 10 to 90 has scale 8 and shift 10 - 80 = -70, which takes
            // 10 to 10 and 20 to 90.
            m->translate(d0->x - s0->x * pw / sw, d0->y - s0->y * ph / sh);
            m->translate(offX, offY);
            target->beginBitmapFill(b, m.get(), false, s->_smoothing);
            // The rectangle carries the same offset as the matrix; if one changed alone, the slice
            // would show the wrong part of the bitmap.
            target->drawRect(d0->x + offX, d0->y + offY, pw, ph);
            target->endFill();
        }
    }
}

RT_REGISTER_CLASS(Scale9GridBitmap, "org.zavevuzo.kivDisplay.Scale9GridBitmap", Shape) {
    using C = Scale9GridBitmap;
    b.implements(IInvalidateDisplay::staticClass());
    b.ctor<BitmapData*, Graphics*, bool>({Dynamic(), Dynamic(), Dynamic(false)}, CtorNulls::TakeDefault);
    RT_ACCESSORS(bitmapData);
    RT_ACCESSORS(offsetPoint);
    RT_ACCESSORS(smoothing);
    RT_FIELD(smoothingChanged);
    RT_PROP(smoothing);
    RT_FIELD(target);
    RT_FIELD(bitmapDataChanged);
    RT_PROP(bitmapData);
    RT_FIELD(scale9GridChanged);
    RT_PROP(scale9Grid);
    RT_FIELD(offsetPointChanged);
    RT_PROP(offsetPoint);
    RT_FIELD(widthChanged);
    RT_FIELD(widthExplicitSet);
    RT_PROP(width);
    RT_FIELD(heightChanged);
    RT_FIELD(heightExplicitSet);
    RT_PROP(height);
    // A call without an argument counts as NaN and so returns 0.
    b.methodRaw("escapeNaN", [](C*, const DynArgs& a) { return Dynamic(C::escapeNaN(a.empty() ? NAN : a[0].toNumber())); });
    RT_FIELD(invalidateFlag);
    RT_METHOD(invalidateProperties);
    RT_METHOD(validateProperties);
    RT_METHOD(validateNow);
    RT_METHOD(commitProperties);
    RT_FIELD(filterWidth);
    RT_FIELD(filterHeight);
    RT_FIELD(cachedSourceGrid);
    RT_FIELD(cachedDestGrid);
    RT_METHOD(applyBitmapData);
    b.staticField("_ajc_matrix", &C::_ajc_matrix);
    b.staticMethod("get_matrix", &C::get_matrix);
    b.staticMethod("set_matrix", &C::set_matrix);
    b.staticMethod("applyScaledBitmapData", &C::applyScaledBitmapData);
}

#include "ui/components/RectangularDropShadow.h"
#include <cmath>
#include "kit/filters/DropShadowFilter.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include "kit/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"
#include "ui/core/GraphicsUtil.h"

namespace {
double numMax(double a, double b) { return Utils::mulMax(a, b, nullptr); }
double numMin(double a, double b) { return Utils::mulMin(a, b, nullptr); }

// The whole-pixel side of a bitmap made for v, or 0 when no bitmap can be made: NaN, below
// one pixel, or beyond what the kit allows.
int64_t bitmapSide(double v) {
    if (!(v >= 1) || v > double(BitmapData::MAX_SIDE)) return 0;
    return int64_t(v);
}
}  // namespace

RectangularDropShadow::RectangularDropShadow() {
    set_mouseEnabled(false);
    set_mouseChildren(false);
}

double RectangularDropShadow::setParameter(double& field, double value) {
    if (assign(field, value, Invalidate::None)) {
        shadowChanged = true;
        invalidateDisplayList();
    }
    return value;
}

int RectangularDropShadow::set_color(int value) {
    if (assign(_color, value, Invalidate::None)) {
        shadowChanged = true;
        invalidateDisplayList();
    }
    return value;
}

void RectangularDropShadow::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    get_graphics()->clear();
    if (shadowChanged) {
        shadowChanged = false;
        createShadowBitmaps();
    }
    drawShadow(0, 0, unscaledWidth, unscaledHeight);
}

void RectangularDropShadow::createShadowBitmaps() {
    double d = numMax(std::fabs(_distance), 2);
    double W = numMax(_tlRadius, _blRadius) + 3 * d + numMax(_trRadius, _brRadius);
    double H = numMax(_tlRadius, _trRadius) + 3 * d + numMax(_blRadius, _brRadius);
    if (W < 0 || H < 0) return;
    // A box below one pixel has no shadow to cut.
    if (!bitmapSide(W) || !bitmapSide(H)) return;

    Ref<DropShadowFilter> filter =
        make<DropShadowFilter>(_distance, _angle, uint32_t(_color) & 0xFFFFFF, _alpha, _blurX, _blurY);
    filter->knockout = true;
    // The sample is padded by the filter's spread on each side. A corner piece is its radius
    // plus both spreads wide and high, and a strip is cut that far from the corner: on a
    // sample no larger than radii and distance, a blur wider than the distance would put the
    // opposite side's shadow into the corners and cut the strips inside a corner's falloff.
    // Padded, each corner holds its own corner's shadow only, the shadowed box stays knocked
    // out under every piece, and each strip has the edge's full profile.
    Ref<Rectangle> padded =
        make<BitmapData>(1, 1, true, 0x00000000)->generateFilterRect(make<Rectangle>(0, 0, W, H).get(), filter.get());
    W = padded->width;
    H = padded->height;
    int64_t sampleW = bitmapSide(W), sampleH = bitmapSide(H);
    if (!sampleW || !sampleH || !BitmapData::sizeAllowed(sampleW, sampleH)) return;

    // Traced on the pixel grid, the sample's edges land on the box's: the knocked-out area
    // covers the box's first row and column too.
    Ref<Shape> sample = make<Shape>();
    Graphics* g = sample->get_graphics();
    g->beginFill(0xFFFFFF);
    GraphicsUtil::drawRoundRectComplexOriginal(g, 0, 0, W, H, _tlRadius, _trRadius, _blRadius, _brRadius);
    g->endFill();

    Ref<Rectangle> inRect = make<Rectangle>(0, 0, W, H);

    // Every size is checked before anything is made, so a refused piece leaves the old set whole.
    Ref<BitmapData> probe = make<BitmapData>(int(sampleW), int(sampleH), true, 0x00000000);
    Ref<Rectangle> outRect = probe->generateFilterRect(inRect.get(), filter.get());
    double left = inRect->get_left() - outRect->get_left();
    double right = outRect->get_right() - inRect->get_right();
    double top = inRect->get_top() - outRect->get_top();
    double bottom = outRect->get_bottom() - inRect->get_bottom();
    int64_t shadowW = bitmapSide(outRect->width), shadowH = bitmapSide(outRect->height);
    if (!shadowW || !shadowH || !BitmapData::sizeAllowed(shadowW, shadowH)) return;
    for (double spread : {left, right, top, bottom})
        if (spread > 0 && !bitmapSide(spread)) return;

    probe->draw(sample.get(), make<Matrix>().get());
    Ref<BitmapData> full = make<BitmapData>(int(shadowW), int(shadowH));
    full->applyFilter(probe.get(), inRect.get(), make<Point>(left, top).get(), filter.get());
    // The knockout follows the sample's alpha, which is partial on the anti-aliased rounded
    // corners; the skins draw their own rounded bodies inside the box, so the whole box is
    // knocked out and the corner pieces leave every pixel of it as the skin drew it.
    full->fillRect(make<Rectangle>(left, top, W, H).get(), 0x00000000);

    Ref<Point> origin = make<Point>(0, 0);
    Ref<Rectangle> r = make<Rectangle>();
    auto cut = [&](double spread, double x, double y, double w, double h, int bw, int bh) -> Ref<BitmapData> {
        if (!(spread > 0)) return nullptr;
        r->setTo(x, y, w, h);
        Ref<BitmapData> strip = make<BitmapData>(bw, bh);
        strip->copyPixels(full.get(), r.get(), origin.get());
        return strip;
    };
    double fullW = full->get_width(), fullH = full->get_height();
    leftShadow = cut(left, 0, _tlRadius + top + bottom, left, 1, int(left), 1);
    rightShadow = cut(right, fullW - right, _trRadius + top + bottom, right, 1, int(right), 1);
    topShadow = cut(top, _tlRadius + left + right, 0, 1, top, 1, int(top));
    bottomShadow = cut(bottom, _blRadius + left + right, fullH - bottom, 1, bottom, 1, int(bottom));
    shadow = full;
}

void RectangularDropShadow::drawShadow(double x, double y, double width, double height) {
    Graphics* g = get_graphics();
    width = std::ceil(width);
    height = std::ceil(height);
    double L = leftShadow ? leftShadow->get_width() : 0;
    double R = rightShadow ? rightShadow->get_width() : 0;
    double T = topShadow ? topShadow->get_height() : 0;
    double B = bottomShadow ? bottomShadow->get_height() : 0;
    double WT = L + R, HT = T + B;
    double maxCornerWidth = (width + WT) * 0.5, maxCornerHeight = (height + HT) * 0.5;
    Ref<Matrix> m = make<Matrix>();
    auto fill = [&](BitmapData* bitmap, double tx, double ty, double rx, double ry, double rw, double rh) {
        m->tx = tx;
        m->ty = ty;
        g->beginBitmapFill(bitmap, m.get(), false);
        g->drawRect(rx, ry, rw, rh);
        g->endFill();
    };
    double Rx = x + width + R, By = y + height + B;
    double tlW = 0, tlH = 0, trW = 0, trH = 0, blW = 0, blH = 0, brW = 0, brH = 0;
    double sw = shadow ? shadow->get_width() : 0, sh = shadow ? shadow->get_height() : 0;
    if (leftShadow || topShadow) {
        tlW = numMin(_tlRadius + WT, maxCornerWidth);
        tlH = numMin(_tlRadius + HT, maxCornerHeight);
        fill(shadow.get(), x - L, y - T, x - L, y - T, tlW, tlH);
    }
    if (rightShadow || topShadow) {
        trW = numMin(_trRadius + WT, maxCornerWidth);
        trH = numMin(_trRadius + HT, maxCornerHeight);
        fill(shadow.get(), Rx - sw, y - T, Rx - trW, y - T, trW, trH);
    }
    if (leftShadow || bottomShadow) {
        blW = numMin(_blRadius + WT, maxCornerWidth);
        blH = numMin(_blRadius + HT, maxCornerHeight);
        fill(shadow.get(), x - L, By - sh, x - L, By - blH, blW, blH);
    }
    if (rightShadow || bottomShadow) {
        brW = numMin(_brRadius + WT, maxCornerWidth);
        brH = numMin(_brRadius + HT, maxCornerHeight);
        fill(shadow.get(), Rx - sw, By - sh, Rx - brW, By - brH, brW, brH);
    }
    if (leftShadow) fill(leftShadow.get(), x - L, 0, x - L, y - T + tlH, L, height + T + B - tlH - blH);
    if (rightShadow) fill(rightShadow.get(), x + width, 0, x + width, y - T + trH, R, height + T + B - trH - brH);
    if (topShadow) fill(topShadow.get(), 0, y - T, x - L + tlW, y - T, width + L + R - tlW - trW, T);
    if (bottomShadow) fill(bottomShadow.get(), 0, y + height, x - L + blW, y + height, width + L + R - blW - brW, B);
}

RT_REGISTER_CLASS(RectangularDropShadow, "org.zavevuzo.kivUI.components.RectangularDropShadow", UIComponent) {
    RT_FIELD(shadowChanged);
    RT_PROP(alpha);
    RT_PROP(angle);
    RT_PROP(color);
    RT_PROP(distance);
    RT_PROP(tlRadius);
    RT_PROP(trRadius);
    RT_PROP(blRadius);
    RT_PROP(brRadius);
    RT_PROP(blurX);
    RT_PROP(blurY);
    RT_METHOD(updateDisplayList);
    RT_METHOD(drawShadow);
    RT_FIELD(shadow);
    RT_FIELD(leftShadow);
    RT_FIELD(rightShadow);
    RT_FIELD(topShadow);
    RT_FIELD(bottomShadow);
}

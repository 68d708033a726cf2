#include "kit/display/Graphics.h"
#include <algorithm>
#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"
#include "kit/display/GraphicsPicture.h"
#include "kit/display/GraphicsRenderer.h"
#include "kit/geom/Matrix.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::changed() {
    _boundsValid = false;
    _pictureAsks = 0;
    _picture.reset();
    if (_owner) _owner->markDisplayChanged();
}

void Graphics::add(GraphicsCommand::Op op, std::initializer_list<double> v, uint32_t style) {
    GraphicsCommand c{op};
    int i = 0;
    for (double d : v) c.v[i++] = d;
    c.style = style;
    _list.commands.push_back(c);
    changed();
}

void Graphics::clear() {
    _list.clear();
    changed();
}

const GraphicsPicture* Graphics::picture() const {
    if (_pictureAsks < 2 && ++_pictureAsks == 2) _picture = GraphicsPicture::make(_list);
    return _picture.get();
}

void Graphics::addFill(GraphicsFill f) {
    _list.fills.push_back(std::move(f));
    add(GraphicsCommand::BeginFill, {}, uint32_t(_list.fills.size() - 1));
}

void Graphics::beginFill(int color, double alpha) {
    GraphicsFill f;
    f.kind = GraphicsFill::Solid;
    f.color = uint32_t(color) & 0xFFFFFF;
    f.alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
    addFill(std::move(f));
}

void Graphics::beginGradientFill(const String& type, Array* colors, Array* alphas, Array* ratios, Matrix* matrix,
                                 const String& spreadMethod, const String& interpolationMethod,
                                 double focalPointRatio) {
    GraphicsFill f;
    f.kind = type == "radial" ? GraphicsFill::Radial : GraphicsFill::Linear;
    size_t n = colors ? colors->items.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        f.colors.push_back(uint32_t(int64_t(colors->items[i].toNumber())) & 0xFFFFFF);
        f.alphas.push_back(alphas && i < alphas->items.size() ? alphas->items[i].toNumber() : 1.0);
        if (ratios && i < ratios->items.size()) f.ratios.push_back(ratios->items[i].toNumber());
    }
    if (matrix) {
        f.matrix = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
    } else {
        // The kit's default box: 100 x 100 at the origin.
        f.matrix = {100 / 1638.4, 0, 0, 100 / 1638.4, 50, 50};
    }
    f.spread = spreadMethod == "reflect" ? GraphicsFill::Reflect
               : spreadMethod == "repeat" ? GraphicsFill::Repeat
                                          : GraphicsFill::Pad;
    f.focalPointRatio = focalPointRatio;
    addFill(std::move(f));
}

void Graphics::beginBitmapFill(BitmapData* bitmap, Matrix* matrix, bool repeat, bool smooth) {
    GraphicsFill f;
    f.kind = bitmap ? GraphicsFill::Bitmap : GraphicsFill::None;
    f.bitmap = bitmap;
    if (matrix) f.matrix = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
    f.repeat = repeat;
    f.smooth = smooth;
    addFill(std::move(f));
}

void Graphics::endFill() { add(GraphicsCommand::EndFill); }

void Graphics::lineStyle(double thickness, int color, double alpha, bool pixelHinting, const String& scaleMode,
                         const String& caps, const String& joints, double miterLimit) {
    GraphicsLineStyle s;
    s.enabled = !std::isnan(thickness);
    s.thickness = std::isnan(thickness) ? 0 : std::clamp(thickness, 0.0, 255.0);
    s.color = uint32_t(color) & 0xFFFFFF;
    s.alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
    s.pixelHinting = pixelHinting;
    s.scaleMode = scaleMode == "none"         ? GraphicsLineStyle::ScaleNone
                  : scaleMode == "vertical"   ? GraphicsLineStyle::ScaleVertical
                  : scaleMode == "horizontal" ? GraphicsLineStyle::ScaleHorizontal
                                              : GraphicsLineStyle::ScaleNormal;
    s.caps = caps == "none" ? GraphicsLineStyle::CapsNone
             : caps == "square" ? GraphicsLineStyle::CapsSquare
                                : GraphicsLineStyle::CapsRound;
    s.joints = joints == "miter" ? GraphicsLineStyle::JointMiter
               : joints == "bevel" ? GraphicsLineStyle::JointBevel
                                   : GraphicsLineStyle::JointRound;
    s.miterLimit = miterLimit;
    _list.lines.push_back(s);
    add(GraphicsCommand::LineStyle, {}, uint32_t(_list.lines.size() - 1));
}

void Graphics::moveTo(double x, double y) { add(GraphicsCommand::MoveTo, {x, y}); }
void Graphics::lineTo(double x, double y) { add(GraphicsCommand::LineTo, {x, y}); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) { add(GraphicsCommand::CurveTo, {cx, cy, ax, ay}); }

static bool validSize(double x, double y, double w, double h) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

void Graphics::drawRect(double x, double y, double w, double h) {
    if (validSize(x, y, w, h)) add(GraphicsCommand::Rect, {x, y, w, h});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (!validSize(x, y, w, h)) return;
    if (std::isnan(eh)) eh = ew;
    add(GraphicsCommand::RoundRect, {x, y, w, h, std::isnan(ew) ? 0 : std::clamp(ew, 0.0, w),
                                     std::isnan(eh) ? 0 : std::clamp(eh, 0.0, h)});
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    if (validSize(x, y, w, h)) add(GraphicsCommand::Ellipse, {x, y, w, h});
}

void Graphics::drawCircle(double x, double y, double r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }

Bounds Graphics::bounds(bool withStrokes) const {
    if (!_boundsValid) {
        _fillBounds = _strokeBounds = Bounds();
        double b[4];
        if (GraphicsRenderer::bounds(_list, b, false)) {
            _fillBounds.add(b[0], b[1]);
            _fillBounds.add(b[2], b[3]);
        }
        if (GraphicsRenderer::bounds(_list, b, true)) {
            _strokeBounds.add(b[0], b[1]);
            _strokeBounds.add(b[2], b[3]);
        }
        _boundsValid = true;
    }
    return withStrokes ? _strokeBounds : _fillBounds;
}

bool Graphics::hitTest(double x, double y) const {
    if (_list.empty() || !bounds(true).contains(x, y)) return false;
    return GraphicsRenderer::hitTest(_list, x, y, true);
}

RT_REGISTER_CLASS(Graphics, "kit.display.Graphics", Object) {
    RT_METHOD(clear);
    RT_METHOD(beginFill, {Dynamic(0), Dynamic(1.0)});
    RT_METHOD(beginGradientFill, {Dynamic(), Dynamic("pad"), Dynamic("rgb"), Dynamic(0.0)});
    RT_METHOD(beginBitmapFill, {Dynamic(), Dynamic(true), Dynamic(false)});
    RT_METHOD(endFill);
    RT_METHOD(lineStyle, {Dynamic(NAN), Dynamic(0), Dynamic(1.0), Dynamic(false), Dynamic("normal"), Dynamic(""),
                          Dynamic(""), Dynamic(3.0)});
    RT_METHOD(moveTo);
    RT_METHOD(lineTo);
    RT_METHOD(curveTo);
    RT_METHOD(drawRect);
    RT_METHOD(drawRoundRect, {Dynamic(NAN)});
    RT_METHOD(drawEllipse);
    RT_METHOD(drawCircle);
}

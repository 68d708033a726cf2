#include "kit/display/GraphicsRenderer.h"
#include <algorithm>
#include <cmath>
#include "kit/display/BitmapData.h"
#include "kit/display/PixelSurface.h"

namespace {

struct PathOp {
    enum Kind : uint8_t { Move, Line, Curve, Close } kind;
    double x, y, cx, cy;  // Curve: quadratic control (cx, cy) to (x, y)
};
using Path = std::vector<PathOp>;

bool isFin(double v) { return std::isfinite(v); }

// Walks a command list and hands each finished fill block and each line run to a sink.
class Walker {
public:
    explicit Walker(const GraphicsCommandList& l) : _l(l) {}
    virtual ~Walker() = default;

    void run() {
        for (const GraphicsCommand& c : _l.commands) {
            switch (c.op) {
            case GraphicsCommand::BeginFill:
                flush();
                _fill = c.style < _l.fills.size() ? &_l.fills[c.style] : nullptr;
                break;
            case GraphicsCommand::EndFill:
                flush();
                _fill = nullptr;
                break;
            case GraphicsCommand::LineStyle:
                flushLine();
                _line = c.style < _l.lines.size() && _l.lines[c.style].enabled ? &_l.lines[c.style] : nullptr;
                if (_line) _stroke.push_back({PathOp::Move, _px, _py, 0, 0});
                break;
            case GraphicsCommand::MoveTo:
                if (!isFin(c.v[0]) || !isFin(c.v[1])) break;
                moveTo(c.v[0], c.v[1]);
                break;
            case GraphicsCommand::LineTo:
                if (!isFin(c.v[0]) || !isFin(c.v[1])) break;
                segment({PathOp::Line, c.v[0], c.v[1], 0, 0});
                break;
            case GraphicsCommand::CurveTo:
                if (!isFin(c.v[0]) || !isFin(c.v[1]) || !isFin(c.v[2]) || !isFin(c.v[3])) break;
                segment({PathOp::Curve, c.v[2], c.v[3], c.v[0], c.v[1]});
                break;
            case GraphicsCommand::Rect:
            case GraphicsCommand::RoundRect:
            case GraphicsCommand::Ellipse:
                shape(c);
                break;
            }
        }
        flush();
    }

protected:
    virtual void fillPath(const Path& p, const GraphicsFill& f) = 0;
    virtual void strokePath(const Path& p, const GraphicsLineStyle& s) = 0;

private:
    void moveTo(double x, double y) {
        _px = _sx = x;
        _py = _sy = y;
        if (_fill) _fillPath.push_back({PathOp::Move, x, y, 0, 0});
        if (_line) _stroke.push_back({PathOp::Move, x, y, 0, 0});
    }
    void segment(const PathOp& op) {
        if (_fill) {
            // A fill begun after drawing starts at the pen.
            if (_fillPath.empty()) _fillPath.push_back({PathOp::Move, _px, _py, 0, 0});
            _fillPath.push_back(op);
        }
        if (_line) _stroke.push_back(op);
        _px = op.x;
        _py = op.y;
    }
    void shape(const GraphicsCommand& c) {
        double x = c.v[0], y = c.v[1], w = c.v[2], h = c.v[3];
        if (!isFin(x) || !isFin(y) || !(w > 0) || !(h > 0) || !isFin(w) || !isFin(h)) return;
        Path p;
        if (c.op == GraphicsCommand::Rect) {
            p = {{PathOp::Move, x, y, 0, 0}, {PathOp::Line, x + w, y, 0, 0}, {PathOp::Line, x + w, y + h, 0, 0},
                 {PathOp::Line, x, y + h, 0, 0}, {PathOp::Close, x, y, 0, 0}};
        } else {
            double rx, ry;
            if (c.op == GraphicsCommand::Ellipse) {
                rx = w / 2;
                ry = h / 2;
            } else {
                double ew = c.v[4], eh = std::isnan(c.v[5]) ? c.v[4] : c.v[5];
                rx = isFin(ew) && ew > 0 ? std::min(ew, w) / 2 : 0;
                ry = isFin(eh) && eh > 0 ? std::min(eh, h) / 2 : 0;
                if (rx <= 0 || ry <= 0) rx = ry = 0;
            }
            // Quarter arcs as two quadratic pieces each, as the kit's curves are quadratic.
            auto arc = [&](double cx, double cy, double a0) {
                const double step = M_PI / 4;
                for (int i = 1; i <= 2; ++i) {
                    double a = a0 + step * i, am = a0 + step * (i - 0.5);
                    double k = 1 / std::cos(step / 2);
                    p.push_back({PathOp::Curve, cx + rx * std::cos(a), cy + ry * std::sin(a),
                                 cx + rx * k * std::cos(am), cy + ry * k * std::sin(am)});
                }
            };
            p.push_back({PathOp::Move, x + w, y + h - ry, 0, 0});
            if (ry > 0) arc(x + w - rx, y + h - ry, 0);
            p.push_back({PathOp::Line, x + rx, y + h, 0, 0});
            if (rx > 0) arc(x + rx, y + h - ry, M_PI / 2);
            p.push_back({PathOp::Line, x, y + ry, 0, 0});
            if (ry > 0) arc(x + rx, y + ry, M_PI);
            p.push_back({PathOp::Line, x + w - rx, y, 0, 0});
            if (rx > 0) arc(x + w - rx, y + ry, 3 * M_PI / 2);
            p.push_back({PathOp::Close, x + w, y + h - ry, 0, 0});
        }
        if (_fill) _fillPath.insert(_fillPath.end(), p.begin(), p.end());
        if (_line) _stroke.insert(_stroke.end(), p.begin(), p.end());
        _px = _sx = p.front().x;
        _py = _sy = p.front().y;
        if (_line) _stroke.push_back({PathOp::Move, _px, _py, 0, 0});
    }
    void flushLine() {
        bool any = false;
        for (const PathOp& o : _stroke)
            if (o.kind != PathOp::Move) any = true;
        if (any && _line) _strokes.emplace_back(_line, std::move(_stroke));
        _stroke.clear();
        if (_line) _stroke.push_back({PathOp::Move, _px, _py, 0, 0});
    }
    void flush() {
        flushLine();
        if (_fill && _fill->kind != GraphicsFill::None && _fillPath.size() > 1) fillPath(_fillPath, *_fill);
        _fillPath.clear();
        for (auto& s : _strokes) strokePath(s.second, *s.first);
        _strokes.clear();
    }

    const GraphicsCommandList& _l;
    const GraphicsFill* _fill = nullptr;
    const GraphicsLineStyle* _line = nullptr;
    double _px = 0, _py = 0, _sx = 0, _sy = 0;
    Path _fillPath;
    Path _stroke;
    std::vector<std::pair<const GraphicsLineStyle*, Path>> _strokes;
};

void addPath(cairo_t* cr, const Path& p) {
    double lx = 0, ly = 0;
    for (const PathOp& o : p) {
        switch (o.kind) {
        case PathOp::Move: cairo_move_to(cr, o.x, o.y); break;
        case PathOp::Line: cairo_line_to(cr, o.x, o.y); break;
        case PathOp::Curve:
            cairo_curve_to(cr, lx + 2.0 / 3 * (o.cx - lx), ly + 2.0 / 3 * (o.cy - ly), o.x + 2.0 / 3 * (o.cx - o.x),
                           o.y + 2.0 / 3 * (o.cy - o.y), o.x, o.y);
            break;
        case PathOp::Close: cairo_close_path(cr); break;
        }
        lx = o.x;
        ly = o.y;
    }
}

// Device-space width of a line under the current matrix.
double deviceLineWidth(cairo_t* cr, const GraphicsLineStyle& s) {
    if (s.thickness <= 0 || std::isnan(s.thickness)) return 1;
    double t = std::min(s.thickness, 255.0);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double scale;
    switch (s.scaleMode) {
    case GraphicsLineStyle::ScaleNone: scale = 1; break;
    case GraphicsLineStyle::ScaleVertical: scale = std::hypot(m.xy, m.yy); break;
    case GraphicsLineStyle::ScaleHorizontal: scale = std::hypot(m.xx, m.yx); break;
    default: scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx)); break;
    }
    return std::max(t * scale, 1.0 / 64);
}

void setRgba(cairo_t* cr, uint32_t rgb, double a) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                          std::clamp(a, 0.0, 1.0));
}

// The pattern of a fill in user space; null when the fill draws nothing.
cairo_pattern_t* makePattern(const GraphicsFill& f, double alpha) {
    if (f.kind == GraphicsFill::Solid) {
        double a = std::clamp(f.alpha, 0.0, 1.0) * alpha;
        return cairo_pattern_create_rgba(((f.color >> 16) & 255) / 255.0, ((f.color >> 8) & 255) / 255.0,
                                         (f.color & 255) / 255.0, std::isnan(a) ? 1.0 * alpha : a);
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, f.matrix.a, f.matrix.b, f.matrix.c, f.matrix.d, f.matrix.tx, f.matrix.ty);
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_pattern_t* p = nullptr;
    if (f.kind == GraphicsFill::Linear || f.kind == GraphicsFill::Radial) {
        if (f.colors.empty()) return nullptr;
        if (f.kind == GraphicsFill::Linear) {
            p = cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
        } else {
            double fr = std::clamp(std::isnan(f.focalPointRatio) ? 0.0 : f.focalPointRatio, -1.0, 1.0);
            p = cairo_pattern_create_radial(fr * 819.2, 0, 0, 0, 0, 819.2);
        }
        double last = 0;
        for (size_t i = 0; i < f.colors.size(); ++i) {
            double r = i < f.ratios.size() ? f.ratios[i] : (f.colors.size() > 1 ? 255.0 * i / (f.colors.size() - 1) : 0);
            r = std::clamp(std::isnan(r) ? last : r, last, 255.0);
            last = r;
            double a = i < f.alphas.size() ? f.alphas[i] : 1;
            uint32_t c = f.colors[i];
            cairo_pattern_add_color_stop_rgba(p, r / 255, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                              (c & 255) / 255.0, std::clamp(a, 0.0, 1.0) * alpha);
        }
        cairo_pattern_set_extend(p, f.spread == GraphicsFill::Reflect  ? CAIRO_EXTEND_REFLECT
                                    : f.spread == GraphicsFill::Repeat ? CAIRO_EXTEND_REPEAT
                                                                        : CAIRO_EXTEND_PAD);
    } else if (f.kind == GraphicsFill::Bitmap) {
        if (!f.bitmap) return nullptr;
        cairo_surface_t* s = f.bitmap->surface().cairo;
        if (!s) return nullptr;
        p = cairo_pattern_create_for_surface(s);
        // A fill that does not repeat extends its edge pixels.
        cairo_pattern_set_extend(p, f.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(p, f.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    }
    if (p) cairo_pattern_set_matrix(p, &m);
    return p;
}

class CommandPainter : public Walker {
public:
    CommandPainter(const GraphicsCommandList& l, cairo_t* cr, double alpha) : Walker(l), _cr(cr), _alpha(alpha) {}

protected:
    void fillPath(const Path& p, const GraphicsFill& f) override {
        cairo_pattern_t* pat = makePattern(f, _alpha);
        if (!pat) return;
        cairo_new_path(_cr);
        addPath(_cr, p);
        cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source(_cr, pat);
        cairo_fill(_cr);
        cairo_pattern_destroy(pat);
    }
    void strokePath(const Path& p, const GraphicsLineStyle& s) override {
        double w = deviceLineWidth(_cr, s);
        // Odd widths sit on pixel centres; even widths on pixel edges.
        long iw = std::lround(w);
        double off = (iw % 2 == 1) ? 0.5 : 0;
        Path dev;
        dev.reserve(p.size());
        for (PathOp o : p) {
            cairo_user_to_device(_cr, &o.x, &o.y);
            cairo_user_to_device(_cr, &o.cx, &o.cy);
            if (s.pixelHinting) {
                o.x = std::floor(o.x + 0.5);
                o.y = std::floor(o.y + 0.5);
            }
            o.x += off;
            o.y += off;
            o.cx += off;
            o.cy += off;
            dev.push_back(o);
        }
        cairo_save(_cr);
        cairo_identity_matrix(_cr);
        cairo_new_path(_cr);
        addPath(_cr, dev);
        cairo_set_line_width(_cr, w);
        cairo_set_line_cap(_cr, s.caps == GraphicsLineStyle::CapsNone     ? CAIRO_LINE_CAP_BUTT
                                : s.caps == GraphicsLineStyle::CapsSquare ? CAIRO_LINE_CAP_SQUARE
                                                                          : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(_cr, s.joints == GraphicsLineStyle::JointMiter   ? CAIRO_LINE_JOIN_MITER
                                 : s.joints == GraphicsLineStyle::JointBevel ? CAIRO_LINE_JOIN_BEVEL
                                                                             : CAIRO_LINE_JOIN_ROUND);
        cairo_set_miter_limit(_cr, std::isnan(s.miterLimit) ? 3.0 : std::max(1.0, s.miterLimit));
        setRgba(_cr, s.color, (std::isnan(s.alpha) ? 1.0 : s.alpha) * _alpha);
        cairo_stroke(_cr);
        cairo_restore(_cr);
    }

private:
    cairo_t* _cr;
    double _alpha;
};

// Shared scratch context for geometry queries (main thread only, like all drawing).
cairo_t* scratch() {
    static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(s);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    return cr;
}

class Prober : public Walker {
public:
    Prober(const GraphicsCommandList& l, bool withLines) : Walker(l), _cr(scratch()), _lines(withLines) {}
    double x = 0, y = 0;
    bool hit = false;
    bool probe = false;  // hit test, else bounds
    double box[4] = {0, 0, 0, 0};
    bool any = false;

protected:
    void fillPath(const Path& p, const GraphicsFill&) override {
        cairo_new_path(_cr);
        addPath(_cr, p);
        cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (probe) {
            hit = hit || cairo_in_fill(_cr, x, y);
        } else {
            double b[4];
            cairo_path_extents(_cr, &b[0], &b[1], &b[2], &b[3]);
            add(b);
        }
    }
    void strokePath(const Path& p, const GraphicsLineStyle& s) override {
        if (!_lines) return;
        cairo_new_path(_cr);
        addPath(_cr, p);
        cairo_set_line_width(_cr, s.thickness > 1 ? std::min(s.thickness, 255.0) : 1.0);
        cairo_set_line_cap(_cr, CAIRO_LINE_CAP_BUTT);
        if (probe) {
            hit = hit || cairo_in_stroke(_cr, x, y);
        } else {
            double b[4];
            cairo_stroke_extents(_cr, &b[0], &b[1], &b[2], &b[3]);
            add(b);
        }
    }

private:
    void add(const double b[4]) {
        if (b[2] <= b[0] && b[3] <= b[1]) return;
        if (!any) {
            std::copy(b, b + 4, box);
            any = true;
            return;
        }
        box[0] = std::min(box[0], b[0]);
        box[1] = std::min(box[1], b[1]);
        box[2] = std::max(box[2], b[2]);
        box[3] = std::max(box[3], b[3]);
    }
    cairo_t* _cr;
    bool _lines;
};

}  // namespace

void GraphicsRenderer::render(cairo_t* cr, const GraphicsCommandList& list, double alpha) {
    if (list.empty() || !(alpha > 0)) return;
    cairo_save(cr);
    CommandPainter(list, cr, std::min(alpha, 1.0)).run();
    cairo_restore(cr);
}

bool GraphicsRenderer::hitTest(const GraphicsCommandList& list, double x, double y, bool withLines) {
    if (list.empty() || !isFin(x) || !isFin(y)) return false;
    Prober p(list, withLines);
    p.probe = true;
    p.x = x;
    p.y = y;
    p.run();
    return p.hit;
}

bool GraphicsRenderer::bounds(const GraphicsCommandList& list, double out[4], bool withLines) {
    Prober p(list, withLines);
    p.run();
    if (!p.any) return false;
    std::copy(p.box, p.box + 4, out);
    return true;
}

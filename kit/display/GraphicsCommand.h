#pragma once
// One recorded drawing call of a Graphics object. The command list is what the renderer
// turns into Cairo paths; styles are copied in so that a later change of the caller's
// objects (a shared gradient matrix, say) never alters what was recorded.
#include <cstdint>
#include <vector>
#include "kit/display/BitmapData.h"

// Affine matrix (a, b, c, d, tx, ty): x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct GraphicsMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct GraphicsFill {
    enum Kind : uint8_t { None, Solid, Linear, Radial, Bitmap };
    Kind kind = None;
    // Solid
    uint32_t color = 0;
    double alpha = 1;
    // Gradients: colours 0xRRGGBB, alphas 0..1, ratios 0..255; the matrix maps the
    // gradient square (-819.2..819.2 on both axes) into shape space.
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    enum Spread : uint8_t { Pad, Reflect, Repeat };
    Spread spread = Pad;
    double focalPointRatio = 0;
    // Bitmap: the matrix maps bitmap pixels into shape space.
    Ref<BitmapData> bitmap;
    bool repeat = true;
    bool smooth = false;
    GraphicsMatrix matrix;
};

struct GraphicsLineStyle {
    bool enabled = false;
    double thickness = 0;  // 0 is a one-pixel hairline at any scale
    uint32_t color = 0;
    double alpha = 1;
    bool pixelHinting = false;
    enum Scale : uint8_t { ScaleNormal, ScaleNone, ScaleVertical, ScaleHorizontal };
    Scale scaleMode = ScaleNormal;
    enum Caps : uint8_t { CapsRound, CapsNone, CapsSquare };
    Caps caps = CapsRound;
    enum Joints : uint8_t { JointRound, JointMiter, JointBevel };
    Joints joints = JointRound;
    double miterLimit = 3;
};

struct GraphicsCommand {
    enum Op : uint8_t { BeginFill, EndFill, LineStyle, MoveTo, LineTo, CurveTo, Rect, RoundRect, Ellipse };
    Op op;
    // MoveTo/LineTo: x, y. CurveTo: control x, y, anchor x, y. Rect and Ellipse: x, y, w, h.
    // RoundRect: x, y, w, h, ellipse width, ellipse height.
    double v[6] = {0, 0, 0, 0, 0, 0};
    // Index into the list's fills (BeginFill) or line styles (LineStyle).
    uint32_t style = 0;
};

struct GraphicsCommandList {
    std::vector<GraphicsCommand> commands;
    std::vector<GraphicsFill> fills;
    std::vector<GraphicsLineStyle> lines;

    void clear() { commands.clear(); fills.clear(); lines.clear(); }
    bool empty() const { return commands.empty(); }
};

#pragma once
// Vector drawing recorded as a command list. Every drawing adds to what is there until
// clear(). The list is what the renderer draws and what the hit test reads: all
// subpaths between a beginFill and its end form one even-odd fill (a fill left open is
// still drawn), and a fill with alpha 0 draws nothing yet still catches the mouse.
// Styles are copied when recorded, so callers may reuse their matrix objects.
#include <cmath>
#include <memory>
#include "kit/display/GraphicsCommand.h"
#include "kit/geom/Transform2D.h"
#include "runtime/Dynamic.h"

class Array;
class BitmapData;
class Matrix;

class DisplayObject;
class GraphicsPicture;

class Graphics : public Object {
    RT_CLASS(Graphics)
public:
    Graphics();
    ~Graphics() override;

    // Drops the commands and resets the fill and line style.
    void clear();
    void beginFill(int color = 0, double alpha = 1);
    // type "linear" or "radial"; colours, alphas (0..1) and ratios (0..255) in step; the
    // matrix from Matrix.createGradientBox (null: a 100 x 100 box at the origin);
    // spreadMethod "pad", "reflect" or "repeat".
    void beginGradientFill(const String& type, Array* colors, Array* alphas, Array* ratios, Matrix* matrix = nullptr,
                           const String& spreadMethod = "pad", const String& interpolationMethod = "rgb",
                           double focalPointRatio = 0);
    // The matrix maps bitmap pixels into shape space (copied); a fill that does not
    // repeat extends its edge pixels.
    void beginBitmapFill(BitmapData* bitmap, Matrix* matrix = nullptr, bool repeat = true, bool smooth = false);
    void endFill();
    // A thickness of NaN (or no argument) means no line; 0 is a one-pixel hairline.
    // scaleMode "normal", "none", "vertical", "horizontal"; caps "round", "none",
    // "square"; joints "round", "miter", "bevel". The style holds until changed or cleared.
    void lineStyle(double thickness = NAN, int color = 0, double alpha = 1, bool pixelHinting = false,
                   const String& scaleMode = "normal", const String& caps = "", const String& joints = "",
                   double miterLimit = 3);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Quadratic curve.
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double width, double height);
    // Ellipse width and height are diameters, clamped to the box; a NaN height takes the width.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth, double ellipseHeight = NAN);
    void drawEllipse(double x, double y, double width, double height);
    void drawCircle(double x, double y, double radius);

    // ---- Kit internals ----
    const GraphicsCommandList& commandList() const { return _list; }
    Bounds bounds(bool withStrokes) const;
    // Whether a fill (or a drawn line) covers the point.
    bool hitTest(double x, double y) const;
    bool isEmpty() const { return _list.empty(); }
    // The object that draws these graphics; its stage paints again when they change.
    void setOwner(DisplayObject* owner) { _owner = owner; }
    // The list's pixels for copying (see GraphicsPicture), made when the list is painted a
    // second time unchanged (a list redrawn for every paint is never worth it); null when
    // the list has to be drawn.
    const GraphicsPicture* picture() const;

private:
    void add(GraphicsCommand::Op op, std::initializer_list<double> v = {}, uint32_t style = 0);
    void addFill(GraphicsFill f);
    void changed();
    GraphicsCommandList _list;
    DisplayObject* _owner = nullptr;  // cleared by the owner's destructor
    mutable bool _boundsValid = false;
    mutable Bounds _fillBounds, _strokeBounds;
    mutable uint8_t _pictureAsks = 0;  // since the last change: 2 once the picture is made
    mutable std::unique_ptr<GraphicsPicture> _picture;
};

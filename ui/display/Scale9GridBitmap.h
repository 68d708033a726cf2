#pragma once
// A shape that paints one bitmap at any size. With a nine-slice grid the four corners
// keep their size, the edges stretch along one axis and the centre along both; without
// one the whole bitmap stretches. The shape is repainted at the requested size, never
// scaled. Setters only record and schedule one paint, at the next "enterFrame" or, on
// a stage, at its render; validateNow paints at once.
#include <cmath>
#include "kit/display/BitmapData.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Rectangle.h"
#include "kit/display/Shape.h"
#include "runtime/Containers.h"
#include "runtime/Property.h"
#include "ui/core/DeferredValidation.h"
#include "ui/display/IInvalidateDisplay.h"

class Scale9GridBitmap : public Shape, public IInvalidateDisplay {
    RT_CLASS(Scale9GridBitmap)
public:
    // A null target paints into the shape's own graphics.
    explicit Scale9GridBitmap(BitmapData* bitmapData = nullptr, Graphics* target = nullptr, bool smoothing = false);

    RT_PROPERTY(bool, smoothing, false);

    // Where painting goes.
    Ref<Graphics> target;

    Ref<BitmapData> get_bitmapData() { return _bitmapData; }
    // Takes the bitmap's size for the sides not set explicitly; null clears the drawing at once.
    Ref<BitmapData> set_bitmapData(BitmapData* value);

    // The grid in bitmap pixels (the stored object itself, not a copy).
    Ref<Rectangle> get_scale9Grid() { return _scale9Grid; }
    // A rectangle equal by value to the stored one changes nothing.
    Ref<Rectangle> set_scale9Grid(Rectangle* value);

    // Offset of the painting; null counts as (0, 0).
    Ref<Point> get_offsetPoint() { return _offsetPoint; }
    Ref<Point> set_offsetPoint(Point* value);

    // ---- Size to paint (0 while unknown) ----
    bool widthExplicitSet = false;
    double get_width() override { return escapeNaN(_width); }
    // NaN makes the width implicit again (taken at the next bitmap).
    void set_width(double value) override;
    bool heightExplicitSet = false;
    double get_height() override { return escapeNaN(_height); }
    void set_height(double value) override;
    static double escapeNaN(double value) { return std::isnan(value) ? 0 : value; }

    // ---- Deferred painting ----
    // Schedules one paint.
    void invalidateProperties();
    // Ends the deferral and paints if anything changed; the event may be null.
    void validateProperties(Event* event);
    void validateNow() override;
    void commitProperties();

    // Added to the size when painting.
    double filterWidth = 0;
    double filterHeight = 0;
    // Grid lines as 4 rows of 4 points, in bitmap space and in painted space.
    Ref<Array> cachedSourceGrid;
    Ref<Array> cachedDestGrid;
    // Paints now.
    void applyBitmapData();

    // ---- Shared by every instance (main thread only) ----
    static Ref<Matrix> _ajc_matrix;
    static Ref<Matrix> get_matrix();
    static Ref<Matrix> set_matrix(const Ref<Matrix>& value);
    // Paints s with its nine-slice grid.
    static void applyScaledBitmapData(Scale9GridBitmap* s);

private:
    bool smoothingChanged = false;
    bool bitmapDataChanged = false;
    Ref<BitmapData> _bitmapData;
    bool scale9GridChanged = false;
    Ref<Rectangle> _scale9Grid;
    bool offsetPointChanged = false;
    Ref<Point> _offsetPoint;
    bool widthChanged = false;
    double _width = NAN;
    bool heightChanged = false;
    double _height = NAN;
    bool invalidateFlag = false;
    DeferredValidation deferred{invalidateFlag};
};

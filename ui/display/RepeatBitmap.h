#pragma once
// A shape that fills a rectangle of any size with one bitmap repeated as tiles from its
// own origin, cut off at the right and bottom edges. It paints lazily like the
// nine-slice bitmap: setters schedule one paint, validateNow paints at once.
#include <cmath>
#include "kit/display/BitmapData.h"
#include "kit/display/Shape.h"
#include "ui/core/DeferredValidation.h"
#include "ui/display/IInvalidateDisplay.h"

class RepeatBitmap : public Shape, public IInvalidateDisplay {
    RT_CLASS(RepeatBitmap)
public:
    // A null target paints into the shape's own graphics.
    explicit RepeatBitmap(BitmapData* bitmapData = nullptr, Graphics* target = nullptr);

    Ref<Graphics> target;
    Ref<BitmapData> get_bitmapData() { return _bitmapData; }
    // Takes the tile's size for the sides not set explicitly; null clears the drawing at once.
    Ref<BitmapData> set_bitmapData(BitmapData* value);

    // ---- Size of the painted rectangle (a fresh instance: width 0, height NaN) ----
    bool widthExplicitSet = false;
    double get_width() override { return _width; }
    // NaN takes the tile's width (0 without one) and makes the width implicit.
    void set_width(double value) override;
    bool heightExplicitSet = false;
    double get_height() override { return _height; }
    void set_height(double value) override;

    // ---- Deferred painting ----
    void invalidateProperties();
    // The event may be null.
    void validateProperties(Event* event);
    void validateNow() override;
    void commitProperties();

private:
    bool bitmapDataChanged = false;
    Ref<BitmapData> _bitmapData;
    bool widthChanged = false;
    double _width = 0;
    bool heightChanged = false;
    double _height = NAN;
    bool invalidateFlag = false;
    DeferredValidation deferred{invalidateFlag};
};

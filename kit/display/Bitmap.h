#pragma once
// Shows a bitmap's pixels: a box of the picture's size that takes part in layout and
// hit tests, drawn by the renderer from the bitmap data's cached surface.
#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"

class Bitmap : public DisplayObject {
    RT_CLASS(Bitmap)
public:
    explicit Bitmap(BitmapData* bitmapData = nullptr, String pixelSnapping = "auto", bool smoothing = false);
    String pixelSnapping = "auto";
    bool smoothing = false;

    BitmapData* get_bitmapData() const { return _bitmapData.get(); }
    void set_bitmapData(BitmapData* b);

    Bounds contentBounds(bool withStrokes) override;
    bool contentHit(double x, double y) override;

private:
    Ref<BitmapData> _bitmapData;
};

/*
 * Makes a bitmap the content of a display object: the picture's size serves as both its bounds and
 * its hit box, and setting another picture marks the stage as changed.
 */
#include "kit/display/Bitmap.h"
#include "runtime/ClassBuilder.h"

Bitmap::Bitmap(BitmapData* bitmapData, String snapping, bool smooth)
    : pixelSnapping(std::move(snapping)), smoothing(smooth), _bitmapData(bitmapData) {}

void Bitmap::set_bitmapData(BitmapData* b) {
    _bitmapData = b;
    markDisplayChanged();
}

Bounds Bitmap::contentBounds(bool) {
    Bounds b;
    // No bitmap, or a disposed one whose width is 0, leaves the bounds empty.
    if (_bitmapData && _bitmapData->get_width() > 0) {
        b.add(0, 0);
        b.add(_bitmapData->get_width(), _bitmapData->get_height());
    }
    return b;
}

bool Bitmap::contentHit(double x, double y) {
    // Pixel alpha is not consulted, so a transparent pixel inside the box hits too.
    return _bitmapData && x >= 0 && y >= 0 && x < _bitmapData->get_width() && y < _bitmapData->get_height();
}

RT_REGISTER_CLASS(Bitmap, "kit.display.Bitmap", DisplayObject) {
    b.ctor<BitmapData*, String, bool>({Dynamic(), Dynamic("auto"), Dynamic(false)});
    RT_PROP_ONLY(bitmapData);
    RT_FIELD(pixelSnapping);
    RT_FIELD(smoothing);
}

/*
 * Paints a tiled bitmap in two phases. The setters store the new value, raise a change flag and
 * schedule validateProperties, which runs commitProperties to redraw the whole rectangle and lower
 * the flags. Several setter calls before that share one redraw. A width or height given explicitly
 * survives a change of bitmap; an implicit one follows the tile.
 */
#include "ui/display/RepeatBitmap.h"
#include "kit/display/Stage.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"

RepeatBitmap::RepeatBitmap(BitmapData* bitmapData, Graphics* target) {
    this->target = target ? Ref<Graphics>(target) : Ref<Graphics>(get_graphics());
    if (bitmapData) set_bitmapData(bitmapData);
}

Ref<BitmapData> RepeatBitmap::set_bitmapData(BitmapData* value) {
    if (value == _bitmapData.get()) return _bitmapData;
    _bitmapData = value;
    if (value) {
        if (!widthExplicitSet) _width = value->get_width();
        if (!heightExplicitSet) _height = value->get_height();
        bitmapDataChanged = true;
        invalidateProperties();
    } else {
        // A paint still pending finds no bitmap later and only clears the target again.
        target->clear();
        if (!widthExplicitSet) _width = 0;
        if (!heightExplicitSet) _height = 0;
    }
    return _bitmapData;
}

void RepeatBitmap::set_width(double value) {
    if (value == _width) return;
    // NaN equals nothing, itself included, so it passes the test above and schedules a redraw each
    // time.
    if (std::isnan(value)) {
        widthExplicitSet = false;
        _width = _bitmapData ? _bitmapData->get_width() : 0;
    } else {
        _width = value;
        widthExplicitSet = true;
    }
    widthChanged = true;
    invalidateProperties();
}

void RepeatBitmap::set_height(double value) {
    if (value == _height) return;
    if (std::isnan(value)) {
        heightExplicitSet = false;
        _height = _bitmapData ? _bitmapData->get_height() : 0;
    } else {
        _height = value;
        heightExplicitSet = true;
    }
    heightChanged = true;
    invalidateProperties();
}

void RepeatBitmap::invalidateProperties() {
    deferred.schedule(this, get_stage(), bindMethod(this, &RepeatBitmap::validateProperties));
}

void RepeatBitmap::validateProperties(Event*) {
    // The reference keeps the shape alive until the flag is written at the end, whatever the steps
    // between release.
    KeepAlive keep(this);
    deferred.finish();
    commitProperties();
    invalidateFlag = false;
}

void RepeatBitmap::validateNow() {
    if (invalidateFlag) validateProperties(nullptr);
}

void RepeatBitmap::commitProperties() {
    if (!bitmapDataChanged && !widthChanged && !heightChanged) return;
    target->clear();
    if (_bitmapData) {
        // The null matrix leaves the tile unscaled and the last argument repeats it: a tile 50
        // wide in a width of 120 starts at 0, 50 and 100, the last one cut to 20.
        target->beginBitmapFill(_bitmapData.get(), nullptr, true);
        target->drawRect(0, 0, _width, _height);
        target->endFill();
    }
    bitmapDataChanged = false;
    widthChanged = false;
    heightChanged = false;
}

RT_REGISTER_CLASS(RepeatBitmap, "org.zavevuzo.kivDisplay.RepeatBitmap", Shape) {
    b.implements(IInvalidateDisplay::staticClass());
    // An argument of the wrong type counts as null.
    b.ctor<BitmapData*, Graphics*>({Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    RT_ACCESSORS(bitmapData);
    RT_FIELD(target);
    RT_FIELD(bitmapDataChanged);
    RT_PROP(bitmapData);
    RT_FIELD(widthChanged);
    RT_FIELD(widthExplicitSet);
    RT_PROP(width);
    RT_FIELD(heightChanged);
    RT_FIELD(heightExplicitSet);
    RT_PROP(height);
    RT_FIELD(invalidateFlag);
    RT_METHOD(invalidateProperties);
    RT_METHOD(validateProperties);
    RT_METHOD(validateNow);
    RT_METHOD(commitProperties);
}

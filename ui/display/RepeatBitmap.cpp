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
        target->clear();
        if (!widthExplicitSet) _width = 0;
        if (!heightExplicitSet) _height = 0;
    }
    return _bitmapData;
}

void RepeatBitmap::set_width(double value) {
    if (value == _width) return;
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
        target->beginBitmapFill(_bitmapData.get(), nullptr, true);
        target->drawRect(0, 0, _width, _height);
        target->endFill();
    }
    bitmapDataChanged = false;
    widthChanged = false;
    heightChanged = false;
}

RT_REGISTER_CLASS(RepeatBitmap, "org.zavevuzo.kivDisplay.RepeatBitmap", Shape) {
    using C = RepeatBitmap;
    b.implements(IInvalidateDisplay::staticClass());
    // An argument of the wrong type counts as null.
    b.ctor<BitmapData*, Graphics*>({Dynamic(), Dynamic()}, CtorNulls::TakeDefault);
    b.property("bitmapData", &C::get_bitmapData, &C::set_bitmapData);
    b.field("target", &C::target);
    b.field("bitmapDataChanged", &C::bitmapDataChanged);
    b.field("_bitmapData", &C::_bitmapData);
    b.method("get_bitmapData", &C::get_bitmapData);
    b.method("set_bitmapData", &C::set_bitmapData);
    b.field("widthChanged", &C::widthChanged);
    b.field("widthExplicitSet", &C::widthExplicitSet);
    b.field("_width", &C::_width);
    b.property("width", &C::get_width, &C::set_width);
    b.method("get_width", &C::get_width);
    b.method("set_width", &C::set_width);
    b.field("heightChanged", &C::heightChanged);
    b.field("heightExplicitSet", &C::heightExplicitSet);
    b.field("_height", &C::_height);
    b.property("height", &C::get_height, &C::set_height);
    b.method("get_height", &C::get_height);
    b.method("set_height", &C::set_height);
    b.field("invalidateFlag", &C::invalidateFlag);
    b.method("invalidateProperties", &C::invalidateProperties);
    b.method("validateProperties", &C::validateProperties);
    b.method("validateNow", &C::validateNow);
    b.method("commitProperties", &C::commitProperties);
}

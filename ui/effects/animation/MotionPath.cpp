#include "ui/effects/animation/MotionPath.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(MotionPath, "org.zavevuzo.kivUI.effects.animation.MotionPath", Object) {
    b.ctor<String, double, double>({Dynamic(), Dynamic(0.0), Dynamic(1.0)}, CtorNulls::TakeDefault);
    b.field("_property", &MotionPath::_property);
    b.method("get_property", &MotionPath::get_property);
    b.method("set_property", &MotionPath::set_property);
    b.field("_valueFrom", &MotionPath::_valueFrom);
    b.method("get_valueFrom", &MotionPath::get_valueFrom);
    b.method("set_valueFrom", &MotionPath::set_valueFrom);
    b.field("_valueTo", &MotionPath::_valueTo);
    b.method("get_valueTo", &MotionPath::get_valueTo);
    b.method("set_valueTo", &MotionPath::set_valueTo);
    b.property("property", &MotionPath::get_property, &MotionPath::set_property);
    b.property("valueFrom", &MotionPath::get_valueFrom, &MotionPath::set_valueFrom);
    b.property("valueTo", &MotionPath::get_valueTo, &MotionPath::set_valueTo);
}

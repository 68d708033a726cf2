#include "ui/effects/easing/Power.h"
#include <cmath>
#include "runtime/ClassBuilder.h"
#include "ui/core/ArgUtil.h"

double Power::easeIn(double fraction) { return std::pow(fraction, _exponent); }

double Power::easeOut(double fraction) { return 1 - std::pow(1 - fraction, _exponent); }

RT_REGISTER_CLASS(Power, "org.zavevuzo.kivUI.effects.easing.Power", EaseInOutBase) {
    b.info()->setFactory([](const DynArgs& a) {
        return Ref<Object>(make<Power>(argutil::numOr(a, 0, 0.5), argutil::numOr(a, 1, 2)));
    });
    b.field("_exponent", &Power::_exponent);
    b.method("get_exponent", &Power::get_exponent);
    b.method("set_exponent", &Power::set_exponent);
    b.property("exponent", &Power::get_exponent, &Power::set_exponent);
    b.method("easeIn", &Power::easeIn);
    b.method("easeOut", &Power::easeOut);
}

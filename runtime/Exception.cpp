/*
 * Wraps dynamic values as C++ exceptions, with the text made ahead for what().
 */
#include "runtime/Exception.h"

// _text reads _value, so _value must stay declared first.
DynamicException::DynamicException(Dynamic v) : _value(std::move(v)), _text(_value.toString()) {}

void throwValue(const Dynamic& v) { throw DynamicException(v); }
void throwFault(const char* text) { throw DynamicException(Dynamic(text)); }

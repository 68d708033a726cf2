#pragma once
// Any dynamic value can be thrown; runtime faults are thrown as fixed texts.
#include <exception>
#include "runtime/Dynamic.h"

class DynamicException : public std::exception {
public:
    explicit DynamicException(Dynamic v);
    const Dynamic& value() const { return _value; }
    const char* what() const noexcept override { return _text.c_str(); }
private:
    Dynamic _value;
    String _text;
};

[[noreturn]] void throwValue(const Dynamic& v);
[[noreturn]] void throwFault(const char* text);

// The fixed fault texts.
namespace Fault {
inline constexpr const char* NullObjectReference = "Null Object Reference";
inline constexpr const char* NullFunctionPointer = "Null Function Pointer";
inline constexpr const char* InvalidCast = "Invalid Cast";
inline constexpr const char* InvalidField = "Invalid field:";
inline constexpr const char* InvalidUtf8 = "Invalid UTF8";
}  // namespace Fault

#pragma once
// Positional arguments of reflective constructors: a missing or null argument takes
// the declared default.
#include "runtime/DynConv.h"

namespace argutil {
inline Dynamic at(const DynArgs& a, size_t i) { return i < a.size() ? a[i] : Dynamic(); }
inline bool boolOr(const DynArgs& a, size_t i, bool def) { return i < a.size() && !a[i].isNull() ? a[i].toBool() : def; }
inline int intOr(const DynArgs& a, size_t i, int def) { return i < a.size() && !a[i].isNull() ? a[i].toInt() : def; }
inline double numOr(const DynArgs& a, size_t i, double def) { return i < a.size() && !a[i].isNull() ? a[i].toNumber() : def; }
inline String strOr(const DynArgs& a, size_t i) { return i < a.size() && !a[i].isNull() ? a[i].toString() : String(); }
inline Ref<Object> objOr(const DynArgs& a, size_t i) { return Ref<Object>(i < a.size() ? a[i].asObject() : nullptr); }
}  // namespace argutil

#pragma once
// Text helpers that the FileHelper files share.
#include <exception>
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"

namespace fileHelperText {
inline String withSlash(const String& path) { return (!path.empty() && path.back() == '/') ? path : path + "/"; }

inline String errorText(const std::exception& e) { return e.what(); }

// The text of the error being handled; only inside a catch block. Errors of other kinds go on.
inline String caughtText() {
    try {
        throw;
    } catch (const DynamicException& e) {
        return e.value().toString();
    } catch (const std::exception& e) {
        return errorText(e);
    }
}

// Every occurrence of `from` in text replaced by `to`.
inline String replaceAll(String text, const String& from, const String& to) {
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != String::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}
}  // namespace fileHelperText

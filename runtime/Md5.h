#pragma once
// MD5 digests as 32 lower-case hexadecimal digits.
#include <cstdint>
#include <vector>
#include "runtime/Dynamic.h"

class Md5 {
public:
    static String hex(const uint8_t* data, size_t size);
    static String hex(const std::vector<uint8_t>& data) { return hex(data.data(), data.size()); }
    // Digest of the text's UTF-8 bytes.
    static String hex(const String& text);
};

#pragma once
// The CRC-32 lookup table (reflected polynomial 0xEDB88320) as the converted code's checksum
// classes hand it out, and the table-driven CRC over such a table, which a caller may have
// replaced with its own. The plain CRC-32 of a buffer is Deflate::crc32.
#include <cstddef>
#include <cstdint>
#include "runtime/Containers.h"

class Crc32Table {
public:
    // A new array of the 256 entries, as unsigned values.
    static Ref<Array> makeArray();
    // The CRC-32 of data over table; a missing entry, or a missing table, counts as 0.
    static uint32_t over(const Array* table, const uint8_t* data, size_t size);
};

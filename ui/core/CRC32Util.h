#pragma once
// The standard CRC-32 (reflected polynomial 0xEDB88320) of a byte array, over a table
// built on first use.
#include <cstdint>
#include "kit/utils/ByteArray.h"
#include "runtime/Containers.h"

class CRC32Util : public Object {
    RT_CLASS(CRC32Util)
public:
    // 256 unsigned 32-bit entries; null until first read.
    static Ref<Array> _ajc_crcTable;
    static Ref<Array> get_crcTable();
    static Dynamic set_crcTable(const Dynamic& value);
    // A new table; does not store it.
    static Ref<Array> makeCrcTable();
    static uint32_t getCRC32(ByteArray* data);
};

#pragma once
// CRC-32 and Adler-32 over a range of a byte array: the two checksums of the ZIP format.
#include <cstddef>
#include <cstdint>
#include "runtime/Containers.h"

class ByteArray;

class ChecksumUtil : public Object {
    RT_CLASS(ChecksumUtil)
public:
    // The CRC-32 lookup table, 256 unsigned values; built on first read, once, thread-safe.
    static Ref<Array> get_crcTable();
    // Stores the table used from now on (null when the value is no array); returns it.
    static Ref<Array> set_crcTable(const Dynamic& table);
    // A new table of the reflected CRC-32 (polynomial 0xEDB88320); not stored.
    static Ref<Array> makeCRCTable();

    // Range: start clamped to the length; len 0 means to the end; len clamped to the end.
    static uint32_t CRC32(ByteArray* data, uint32_t start = 0, uint32_t len = 0);
    static uint32_t Adler32(ByteArray* data, uint32_t start = 0, uint32_t len = 0);

    // Plain buffers, for typed code.
    static uint32_t crc32Of(const uint8_t* data, size_t size);
    static uint32_t adler32Of(const uint8_t* data, size_t size);
};

/*
 * Computes CRC-32 and Adler-32 over part of a byte array. Both checksums first pass their range
 * through clampRange. CRC32 then asks get_crcTable which table is in force and takes the runtime's
 * own routine only for the built-in one, while Adler32 needs no table. The table is shared by all
 * callers and is exchanged under tableLock.
 */
#include "zip/ChecksumUtil.h"

#include <mutex>

#include "kit/utils/ByteArray.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Crc32Table.h"
#include "runtime/Deflate.h"
#include "runtime/Exception.h"

namespace {

std::mutex tableLock;
Ref<Array> storedTable;       // what get_crcTable gives; guarded by tableLock
Array* builtInTable = nullptr;  // the first table built, identified to take the fast path

// Corrects start and len in place. With 10 bytes, start 8 and len 5 give len 2; a start of 10 or
// more becomes 10 and leaves len 0.
void clampRange(ByteArray* data, uint32_t& start, uint32_t& len) {
    if (!data) throwFault(Fault::NullObjectReference);
    uint32_t n = data->get_length();
    if (start >= n) start = n;
    if (len == 0) len = n - start;
    // The sum is taken in 64 bits, since in 32 bits a large len could wrap round and pass the
    // test.
    if (uint64_t(start) + len > n) len = n - start;
}

}  // namespace

Ref<Array> ChecksumUtil::makeCRCTable() { return Crc32Table::makeArray(); }

Ref<Array> ChecksumUtil::get_crcTable() {
    std::lock_guard<std::mutex> g(tableLock);
    // A table set before the first read is kept, and the built-in one is then not built.
    if (!storedTable && !builtInTable) {
        storedTable = makeCRCTable();
        builtInTable = storedTable.get();
        builtInTable->retain();  // kept for the identity test even after a replacement
    }
    return storedTable;
}

Ref<Array> ChecksumUtil::set_crcTable(const Dynamic& table) {
    std::lock_guard<std::mutex> g(tableLock);
    storedTable = table.asRef<Array>();
    return storedTable;
}

uint32_t ChecksumUtil::crc32Of(const uint8_t* data, size_t size) { return Deflate::crc32(0, data, size); }

// Adler-32 starts from 1, not 0, so empty data gives 1.
uint32_t ChecksumUtil::adler32Of(const uint8_t* data, size_t size) { return Deflate::adler32(1, data, size); }

uint32_t ChecksumUtil::CRC32(ByteArray* data, uint32_t start, uint32_t len) {
    clampRange(data, start, len);
    Ref<Array> table = get_crcTable();
    if (table.get() == builtInTable) return crc32Of(data->data() + start, len);
    // A table set by a caller is used as it stands.
    return Crc32Table::over(table.get(), data->data() + start, len);
}

uint32_t ChecksumUtil::Adler32(ByteArray* data, uint32_t start, uint32_t len) {
    clampRange(data, start, len);
    return adler32Of(data->data() + start, len);
}

RT_REGISTER_CLASS(ChecksumUtil, "nosk.utils.ChecksumUtil", Object) {
    b.staticProperty("crcTable", &ChecksumUtil::get_crcTable, &ChecksumUtil::set_crcTable);
    b.staticMethod("get_crcTable", &ChecksumUtil::get_crcTable);
    b.staticMethod("set_crcTable", &ChecksumUtil::set_crcTable);
    b.staticMethod("makeCRCTable", &ChecksumUtil::makeCRCTable);
    b.staticMethod("CRC32", &ChecksumUtil::CRC32, {Dynamic(0), Dynamic(0)});
    b.staticMethod("Adler32", &ChecksumUtil::Adler32, {Dynamic(0), Dynamic(0)});
}

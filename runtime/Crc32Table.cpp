/*
 * Computes the 256 entries at compile time, hands them out as a dynamic array, and runs the
 * checksum over whichever table the caller passes.
 */
#include "runtime/Crc32Table.h"

#include <array>

#include "runtime/DynConv.h"

namespace {
constexpr std::array<uint32_t, 256> kEntries = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[i] = c;
    }
    return t;
}();
}  // namespace

Ref<Array> Crc32Table::makeArray() {
    auto table = make<Array>();
    table->items.reserve(kEntries.size());
    for (uint32_t e : kEntries) table->push(toDynamic(e));
    return table;
}

uint32_t Crc32Table::over(const Array* table, const uint8_t* data, size_t size) {
    uint32_t t[256];
    // Converting the entries once up front keeps dynamic reads out of the byte loop.
    for (int i = 0; i < 256; ++i) t[i] = table ? fromDynamic<uint32_t>(table->get(i)) : 0;
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = t[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    // The final inversion undoes the all-ones start, so empty data gives 0.
    return ~c;
}

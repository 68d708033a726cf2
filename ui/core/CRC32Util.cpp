#include "ui/core/CRC32Util.h"
#include "runtime/ClassBuilder.h"

Ref<Array> CRC32Util::_ajc_crcTable;

Ref<Array> CRC32Util::makeCrcTable() {
    auto table = make<Array>();
    table->items.reserve(256);
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table->push(toDynamic(c));
    }
    return table;
}

Ref<Array> CRC32Util::get_crcTable() {
    if (!_ajc_crcTable) _ajc_crcTable = makeCrcTable();
    return _ajc_crcTable;
}

Dynamic CRC32Util::set_crcTable(const Dynamic& value) {
    _ajc_crcTable = value.asRef<Array>();
    return value;
}

uint32_t CRC32Util::getCRC32(ByteArray* data) {
    Ref<Array> t = get_crcTable();
    // A table replaced by reflection may be short: a missing entry counts as 0.
    uint32_t entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = fromDynamic<uint32_t>(t->get(i));
    uint32_t crc = 0xFFFFFFFFu;
    if (data) {
        for (uint8_t b : data->bytes()) crc = entries[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

RT_REGISTER_CLASS(CRC32Util, "org.zavevuzo.kivUtils.CRC32Util", Object) {
    b.staticProperty("_ajc_crcTable", +[]() { return CRC32Util::_ajc_crcTable; },
                     +[](const Dynamic& v) { CRC32Util::_ajc_crcTable = v.asRef<Array>(); });
    b.staticProperty("crcTable", &CRC32Util::get_crcTable, &CRC32Util::set_crcTable);
    b.staticMethod("get_crcTable", &CRC32Util::get_crcTable);
    b.staticMethod("set_crcTable", &CRC32Util::set_crcTable);
    b.staticMethod("makeCrcTable", &CRC32Util::makeCrcTable);
    b.staticMethod("getCRC32", &CRC32Util::getCRC32);
}

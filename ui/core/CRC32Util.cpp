/*
 * Computes CRC-32 checksums of byte arrays over one shared table. The getter fills the static
 * field when it is null, and getCRC32 goes through that getter, so a table stored by the setter is
 * used for later checksums.
 */
#include "ui/core/CRC32Util.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Crc32Table.h"
#include "ui/core/StaticReset.h"

Ref<Array> CRC32Util::_ajc_crcTable;
UI_STATIC_RESET(CRC32Util::_ajc_crcTable);

Ref<Array> CRC32Util::makeCrcTable() { return Crc32Table::makeArray(); }

Ref<Array> CRC32Util::get_crcTable() {
    if (!_ajc_crcTable) _ajc_crcTable = makeCrcTable();
    return _ajc_crcTable;
}

Dynamic CRC32Util::set_crcTable(const Dynamic& value) {
    // Storing null makes the next get_crcTable build a new table.
    _ajc_crcTable = value.asRef<Array>();
    return value;
}

uint32_t CRC32Util::getCRC32(ByteArray* data) {
    // Holds its own reference to the table during the computation. A null array yields 0.
    Ref<Array> t = get_crcTable();
    return data ? Crc32Table::over(t.get(), data->data(), data->size()) : 0;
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

/*
 * Pins the CRC-32 lookup table to known entries, then checks that a checksum run over that table
 * agrees with the one from Deflate. The last test hands in a missing or short table and works out
 * by hand what must come back.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Crc32Table.h"
#include "runtime/Deflate.h"
#include "runtime/DynConv.h"

namespace {
const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
}  // namespace

TEST(Crc32Table, IsTheReflectedPolynomialsTable) {
    Ref<Array> t = Crc32Table::makeArray();
    ASSERT_EQ(t->length(), 256);
    EXPECT_EQ(fromDynamic<uint32_t>(t->get(0)), 0u);
    EXPECT_EQ(fromDynamic<uint32_t>(t->get(1)), 0x77073096u);
    // Index 128 is 0x80: seven shifts bring its one bit to the bottom, and the eighth brings in
    // the polynomial itself.
    EXPECT_EQ(fromDynamic<uint32_t>(t->get(128)), 0xEDB88320u);
    EXPECT_EQ(fromDynamic<uint32_t>(t->get(255)), 0x2D02EF8Du);
    EXPECT_NE(Crc32Table::makeArray().get(), t.get());  // a new array each time
}

TEST(Crc32Table, OverTheTableEqualsTheLibrarysCrc) {
    Ref<Array> t = Crc32Table::makeArray();
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary.push_back(char((i * 7919) >> 3));
    for (const std::string& s : {std::string(), std::string("a"), std::string("123456789"), binary}) {
        EXPECT_EQ(Crc32Table::over(t.get(), bytesOf(s), s.size()), Deflate::crc32(0, bytesOf(s), s.size()))
            << s.size();
    }
    // A fixed value as well, since two routines that agree could still share a mistake.
    EXPECT_EQ(Crc32Table::over(t.get(), bytesOf("123456789"), 9), 0xCBF43926u);
}

TEST(Crc32Table, MissingEntriesCountAsZero) {
    // One byte b: c = table[(0xFFFFFFFF ^ b) & 0xFF] ^ 0x00FFFFFF, inverted.
    auto shortTable = Array::of({Dynamic(5)});  // entry 0 only
    struct Case {
        const char* name;
        const Array* table;
        std::string data;
        uint32_t expected;
    };
    // "x" is 0x78, so the index is 0xFF ^ 0x78 = 135, beyond a one-entry table. 0xFF gives index
    // 0, the entry holding 5.
    const Case cases[] = {
        {"no table", nullptr, "x", ~0x00FFFFFFu},
        {"past the end of a short table", shortTable.get(), "x", ~0x00FFFFFFu},
        {"the short table's own entry", shortTable.get(), "\xFF", ~(5u ^ 0x00FFFFFFu)},
    };
    for (const Case& c : cases) EXPECT_EQ(Crc32Table::over(c.table, bytesOf(c.data), 1), c.expected) << c.name;
}

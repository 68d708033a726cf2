/*
 * Holds the CRC-32 and Adler-32 of byte arrays against independent sources: a table-driven CRC, an
 * Adler-32 written from its definition, and the trailer of a zlib stream. Further tests cover
 * ranges, empty input, replacement of the CRC table and calls from several threads. The CRC table
 * is static state shared by the whole process, so a test that replaces it has to put a standard
 * one back before it ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ZipTestSupport.h"
#include "runtime/Crc32Table.h"
#include "runtime/Deflate.h"
#include "runtime/DynConv.h"
#include "zip/ChecksumUtil.h"

using namespace ziptest;

namespace {
// Adler-32 as its definition reads: two running sums modulo 65521.
uint32_t adlerByDefinition(const std::string& s) {
    // Starting a at 1 makes empty input give 1, not 0. For "a" (97) both sums become 98, so the
    // result is 0x00620062.
    uint32_t a = 1, b = 0;
    for (unsigned char c : s) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}
}  // namespace

// The fast paths (the library's CRC and Adler-32) against the table-driven CRC and Adler-32
// as defined.
TEST(ChecksumUtil, WholeArraysEqualTheTableAndTheDefinition) {
    Ref<Array> table = Crc32Table::makeArray();
    // The single zero byte must differ from empty input: its Adler-32 is 0x00010001 against 1. The
    // two long inputs push the sums past 65521 many times.
    const std::string inputs[] = {
        "", "a", "abc", "123456789", std::string(1, '\0'), sampleText(1000, 1), sampleBinary(65537, 2),
        std::string(200000, '\xFF'),
    };
    for (const auto& s : inputs) {
        auto b = ByteArray::fromString(s);
        auto p = reinterpret_cast<const uint8_t*>(s.data());
        EXPECT_EQ(ChecksumUtil::CRC32(b.get()), Crc32Table::over(table.get(), p, s.size())) << s.size();
        EXPECT_EQ(ChecksumUtil::Adler32(b.get()), adlerByDefinition(s)) << s.size();
    }
    // The published check value of this CRC.
    EXPECT_EQ(ChecksumUtil::CRC32(ByteArray::fromString("123456789").get()), 0xCBF43926u);
}

TEST(ChecksumUtil, AdlerEqualsTheZlibTrailer) {
    auto plain = sampleText(5000, 3);
    auto b = ByteArray::fromString(plain);
    // Taken before compress, which replaces the plain bytes of b in place.
    uint32_t adler = ChecksumUtil::Adler32(b.get());
    b->compress("zlib");
    auto& z = b->bytes();
    // A zlib stream ends with the Adler-32 of the plain data, highest byte first.
    uint32_t trailer = uint32_t(z[z.size() - 4]) << 24 | uint32_t(z[z.size() - 3]) << 16 |
                       uint32_t(z[z.size() - 2]) << 8 | z[z.size() - 1];
    EXPECT_EQ(adler, trailer);
}

TEST(ChecksumUtil, RangesClampAndLeaveThePosition) {
    auto b = ByteArray::fromString("0123456789");
    b->set_position(5);
    auto tail = ByteArray::fromString("23456789");
    struct Case { uint32_t start, len; uint32_t crc, adler; };
    // A length of 0 means up to the end, and a longer one is cut there. A start at or past the end
    // gives the values of empty input, 0 and 1.
    const Case cases[] = {
        {2, 0, ChecksumUtil::CRC32(tail.get()), ChecksumUtil::Adler32(tail.get())},
        {2, 100, ChecksumUtil::CRC32(tail.get()), ChecksumUtil::Adler32(tail.get())},
        {10, 0, 0, 1},
        {50, 3, 0, 1},
        {0, 1, 0xF4DBDF21u, 0x00310031u},  // "0"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChecksumUtil::CRC32(b.get(), c.start, c.len), c.crc) << c.start << "," << c.len;
        EXPECT_EQ(ChecksumUtil::Adler32(b.get(), c.start, c.len), c.adler) << c.start << "," << c.len;
    }
    EXPECT_EQ(b->get_position(), 5u);
    ByteArray empty;
    EXPECT_EQ(ChecksumUtil::CRC32(&empty), 0u);
    EXPECT_EQ(ChecksumUtil::Adler32(&empty), 1u);
}

TEST(ChecksumUtil, TableIsTheReflectedPolynomialAndAStoredTableIsUsed) {
    auto t = ChecksumUtil::get_crcTable();
    ASSERT_EQ(t->length(), 256);
    EXPECT_EQ(fromDynamic<unsigned>(t->get(1)), 0x77073096u);
    EXPECT_EQ(fromDynamic<unsigned>(t->get(255)), 0x2D02EF8Du);
    EXPECT_EQ(ChecksumUtil::get_crcTable().get(), t.get());  // built once

    auto data = ByteArray::fromString("abc");
    uint32_t standard = ChecksumUtil::CRC32(data.get());
    // A caller's table is used as it stands: all zeros gives c = 0 ^ (c >> 8) each step.
    auto zeros = make<Array>();
    for (int i = 0; i < 256; ++i) zeros->push(Dynamic(0));
    ChecksumUtil::set_crcTable(Dynamic(zeros));
    // Three bytes shift 0xFFFFFFFF right by 24 bits to 0xFF, and the final inversion gives
    // 0xFFFFFF00.
    EXPECT_EQ(ChecksumUtil::CRC32(data.get()), (0xFFFFFFFFu >> 24) ^ 0xFFFFFFFFu);
    // A copy of the standard table gives the standard values through the slow path.
    ChecksumUtil::set_crcTable(Dynamic(ChecksumUtil::makeCRCTable()));
    EXPECT_EQ(ChecksumUtil::CRC32(data.get()), standard);
    EXPECT_EQ(ChecksumUtil::set_crcTable(Dynamic("no array")).get(), nullptr);
    // Puts the first table back, since later callers share it.
    ChecksumUtil::set_crcTable(Dynamic(t));
    EXPECT_EQ(ChecksumUtil::CRC32(data.get()), standard);
}

TEST(ChecksumUtil, ConcurrentFirstUseIsSafe) {
    auto data = ByteArray::fromString(sampleText(10000, 9));
    // Computed without ChecksumUtil, so the threads make this test's first calls to it.
    uint32_t expected = Deflate::crc32(0, data->data(), data->size());
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 100; ++k)
                if (ChecksumUtil::CRC32(data.get()) == expected) ++good;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(good.load(), 800);
}

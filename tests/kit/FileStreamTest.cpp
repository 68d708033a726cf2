/*
 * Writes files through FileStream and reads them back, checking values, positions, errors and the
 * decoding of text. Raw file contents are read or written with the standard streams where a test
 * must not rely on FileStream for both directions. The format carries no type marks, so reads have
 * to follow the writes in the same order and with the same endianness. Each test works on its own
 * temporary path and removes the file at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "Utf8Cases.h"
#include "kit/app/FileStream.h"
#include "kit/utils/ByteArray.h"
#include "kit/display/Error.h"
#include "runtime/Exception.h"

namespace {

// Only builds a path and creates nothing. The random suffix keeps tests that run at the same time
// from meeting in one file.
std::string tempPath(const char* name) {
    std::random_device rd;
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(rd()))).string();
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Returns the name of the thrown error, "?" for a thrown value that is not an Error, and an empty
// string if f returned normally.
String fileStreamThrownName(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        Error* err = asError(e.value());
        return err ? err->name : "?";
    }
    return "";
}

}  // namespace

TEST(FileStream, WritesInPiecesAndReadsBack) {
    std::string path = tempPath("fs-");
    std::string big(600 * 1024, 'q');  // larger than the buffer
    {
        FileStream out;
        out.open(path, "write");
        out.set_endian("littleEndian");
        out.writeUnsignedInt(0x04034B50u);
        out.writeShort(-2);
        out.writeUTF("hé");
        out.writeDouble(2.5);
        auto bytes = ByteArray::fromString("0123456789");
        // Starts at offset 3 and takes 4 bytes, which gives "3456".
        out.writeBytes(bytes.get(), 3, 4);
        out.writeUTFBytes(big);
        out.writeByte(7);
        // The 5 stands for writeUTF: a two-byte length, one byte for h and two for é. The position
        // counts every byte written, whether or not it has reached the file yet.
        EXPECT_EQ(out.get_position(), double(4 + 2 + 5 + 8 + 4 + big.size() + 1));
        out.close();
    }
    std::string raw = slurp(path);
    // Little-endian order puts the lowest byte first: 0x50, 0x4B, 0x03, 0x04.
    EXPECT_EQ(raw.substr(0, 4), std::string("PK\x03\x04", 4));
    // The integer, short, string and double before it take 4 + 2 + 5 + 8 = 19 bytes.
    EXPECT_EQ(raw.substr(19, 4), "3456");

    FileStream in;
    in.open(path, "read");
    in.set_endian("littleEndian");
    EXPECT_EQ(in.get_bytesAvailable(), raw.size());
    EXPECT_EQ(in.readUnsignedInt(), 0x04034B50u);
    EXPECT_EQ(in.readShort(), -2);
    EXPECT_EQ(in.readUTF(), "hé");
    EXPECT_EQ(in.readDouble(), 2.5);
    ByteArray part;
    in.readBytes(&part, 0, 4);
    EXPECT_EQ(part.toString(), "3456");
    // writeUTFBytes stores no length, so the reader has to know the number of bytes.
    EXPECT_EQ(in.readUTFBytes(uint32_t(big.size())), big);
    EXPECT_EQ(in.readByte(), 7);
    EXPECT_EQ(in.get_bytesAvailable(), 0u);
    EXPECT_EQ(fileStreamThrownName([&] { in.readByte(); }), "EOFError");
    in.close();

    // Append adds at the end.
    FileStream more;
    more.open(path, "append");
    more.writeUTFBytes("!");
    more.close();
    EXPECT_EQ(slurp(path).back(), '!');
    std::filesystem::remove(path);
}

TEST(FileStream, ClearErrors) {
    FileStream s;
    EXPECT_EQ(fileStreamThrownName([&] { s.open("/nonexistent-dir/x/y", "write"); }), "IOError");
    EXPECT_EQ(fileStreamThrownName([&] { s.open("/nonexistent-file", "read"); }), "IOError");
    // The same stream has just failed to open twice, which must leave it closed.
    EXPECT_EQ(fileStreamThrownName([&] { s.writeByte(1); }), "IOError");  // not open
    EXPECT_EQ(fileStreamThrownName([&] { s.open("/tmp/x", "sideways"); }), "ArgumentError");
    std::string path = tempPath("fs-");
    s.open(path, "write");
    EXPECT_EQ(fileStreamThrownName([&] { s.readByte(); }), "IOError");  // open for writing only
    s.close();
    std::filesystem::remove(path);
}

// A file's bytes read as UTF-8 text come out well-formed: each maximal ill-formed subpart
// is one U+FFFD, and reading goes on right after the bytes asked for.
TEST(FileStream, TextReadsAreWellFormedUtf8) {
    std::string path = tempPath("utf8-");
    {
        std::ofstream f(path, std::ios::binary);
        for (const auto& c : utf8cases::all()) {
            uint16_t n = uint16_t(c.bytes.size());
            // Each record is a length with the high byte first, as readUTF expects by default,
            // then the same bytes three times for the three ways of reading, then a separator. The
            // length has 16 bits, so a case may hold at most 65535 bytes.
            f << char(n >> 8) << char(n & 0xFF) << c.bytes << c.bytes << c.bytes << '|';
        }
    }
    FileStream in;
    in.open(path, "read");
    for (const auto& c : utf8cases::all()) {
        SCOPED_TRACE(c.what);
        uint32_t n = uint32_t(c.bytes.size());
        EXPECT_EQ(in.readUTF(), c.text);
        EXPECT_EQ(in.readUTFBytes(n), c.text);
        EXPECT_EQ(in.readMultiByte(n, "utf-8"), c.text);
        // Finding the separator proves that the three reads consumed exactly their bytes. The
        // length of the decoded text would not show it, since a U+FFFD takes three bytes in UTF-8
        // and may replace a single one.
        EXPECT_EQ(in.readUTFBytes(1), "|");
    }
    EXPECT_EQ(in.get_bytesAvailable(), 0u);
    in.close();
    std::filesystem::remove(path);
}

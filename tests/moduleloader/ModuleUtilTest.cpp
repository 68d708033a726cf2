/*
 * Checks ModuleUtil's three jobs: decoding release files, passing development files through as
 * plain text, and building addresses below a domain. The test bodies set static state
 * (DebugUtil::_isDevelopment, the Flashvars fields) before they call ModuleUtil, so the set-up
 * lines must stay ahead of the calls. Input comes from strings through bytesOf, compressed with
 * zlibOf where a release file is wanted, and throws turns a failing call into a bool.
 */
#include <gtest/gtest.h>

#include "LoaderTestSupport.h"
#include "kit/utils/ByteArray.h"
#include "moduleloader/DebugUtil.h"
#include "moduleloader/Flashvars.h"
#include "moduleloader/ModuleUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

using namespace loadertest;

namespace {
class ModuleUtilTest : public LoaderTest {};

Ref<ByteArray> bytesOf(const std::string& s) { return ByteArray::fromString(s); }

// Only a DynamicException counts as the expected failure. An exception of another type passes
// through and fails the test.
bool throws(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException&) {
        return true;
    }
    return false;
}
}  // namespace

TEST_F(ModuleUtilTest, ReleaseFilesAreInflatedInPlace) {
    const std::string xml = "<!-- made by the packer -->\n<config a=\"1\">\r\n\t<loading name=\"L\"/></config>";
    Ref<ByteArray> packed = bytesOf(zlibOf(xml));
    Ref<ByteArray> same = ModuleUtil::decodeZpkBytes(packed);
    // Pointer equality: the result is the caller's own buffer with its content replaced, so
    // whoever else holds it sees the inflated bytes.
    EXPECT_EQ(same.get(), packed.get());
    EXPECT_EQ(std::string(same->bytes().begin(), same->bytes().end()), xml);
    EXPECT_EQ(same->get_position(), 0u);

    // The comment before the root is not the answer; the root element is.
    Ref<FastXML> root = ModuleUtil::decodeZpkToXml(bytesOf(zlibOf(xml)));
    EXPECT_EQ(root->getAttribute("a"), Dynamic("1"));
    EXPECT_EQ(root->getChildren("loading")->get(0)->getAttribute("name"), Dynamic("L"));

    // Text from the read position on.
    Ref<ByteArray> withPrefix = bytesOf(zlibOf("skip:rest"));
    // Inflating and compressing again makes ByteArray's own compress the source of the data
    // instead of zlibOf.
    withPrefix->uncompress();
    withPrefix->compress();
    EXPECT_EQ(ModuleUtil::decodeSdaToString(withPrefix), "skip:rest");

    // Plain XML is not a release file, nor is garbage.
    EXPECT_TRUE(throws([&] { ModuleUtil::decodeZpkToXml(bytesOf("<config/>")); }));
    // 0x78 is the usual first byte of a zlib stream, so a check of that byte alone would not
    // reject this input.
    EXPECT_TRUE(throws([&] { ModuleUtil::decodeZpkBytes(bytesOf("\x78garbage")); }));
}

TEST_F(ModuleUtilTest, DevelopmentFilesArePlainText) {
    DebugUtil::_isDevelopment = Dynamic(true);
    Ref<ByteArray> plain = bytesOf("<config b=\"2\"/>");
    Ref<ByteArray> same = ModuleUtil::decodeZpkBytes(plain);
    // With the flag set the bytes come back untouched, again in the same object.
    EXPECT_EQ(same.get(), plain.get());
    EXPECT_EQ(std::string(same->bytes().begin(), same->bytes().end()), "<config b=\"2\"/>");
    EXPECT_EQ(ModuleUtil::decodeZpkToXml(bytesOf("<?xml version=\"1.0\"?><config b=\"2\"/>"))->getAttribute("b"),
              Dynamic("2"));
    Ref<ByteArray> read = bytesOf("abcdef");
    // Reading starts at the position: 2 skips "ab" and leaves "cdef".
    read->set_position(2);
    EXPECT_EQ(ModuleUtil::decodeSdaToString(read), "cdef");
    EXPECT_TRUE(throws([&] { ModuleUtil::decodeZpkToXml(bytesOf("not <xml")); }));
}

TEST_F(ModuleUtilTest, AddressesBelowTheDomain) {
    Flashvars::Domain = String("http://d.example");
    Flashvars::Version = String("5");
    struct Case {
        const char* path;
        bool withVersion;
        const char* url;
    } cases[] = {
        {"", false, "http://d.example/"},
        {"program/P/1.2/", false, "http://d.example/program/P/1.2/"},
        {"program/P/1.2/", true, "http://d.example/program/P/1.2/?r=5"},
        {"/x", false, "http://d.example//x"},
    };
    // One slash is put between domain and path whatever the path begins with, so "/x" gives two.
    // The version goes on as "?r=" and the value of Flashvars::Version.
    for (auto& c : cases) EXPECT_EQ(ModuleUtil::getUrl(c.path, c.withVersion), c.url) << c.path;
    // By name, the flag omitted or null appends nothing.
    ClassInfo* util = ClassRegistry::find("com.quenby.lumivo.moduleloader.ModuleUtil");
    EXPECT_EQ(util->callStatic("getUrl", {Dynamic("a")}), Dynamic("http://d.example/a"));
    EXPECT_EQ(util->callStatic("getUrl", {Dynamic("a"), Dynamic()}), Dynamic("http://d.example/a"));
    EXPECT_EQ(util->callStatic("getUrl", {Dynamic("a"), Dynamic(true)}), Dynamic("http://d.example/a?r=5"));
}

/*
 * Checks how the attributes of a version-list entry are read, using single elements parsed from
 * text: numbers come from the leading integer, and texts keep a missing attribute apart from an
 * empty one.
 */
#include <gtest/gtest.h>

#include "runtime/Exception.h"
#include "src/VersionHelper.h"
#include "src/VersionLoader.h"

namespace {

Ref<FastXML> entry(const std::string& attrs) { return VersionLoader::parseList("<f " + attrs + "/>"); }

TEST(VersionHelper, SizeAndDeletionMarkReadAsIntegers) {
    struct Case { const char* attrs; int size; bool isDelete; };
    // Reading stops at the first character that does not fit: "12kb" gives 12, and "-1.5" gives -1
    // and so marks a deletion. "-10" is a different number and does not. Without digits the value
    // is 0.
    const Case cases[] = {
        {"size=\"0x10\" ver=\"1\"", 16, false},
        {"size=\"12kb\" ver=\"-1\"", 12, true},
        {"size=\"abc\" ver=\" -1\"", 0, true},
        {"size=\"\" ver=\"-1.5\"", 0, true},
        {"ver=\"abc\"", 0, false},
        {"ver=\"\"", 0, false},
        {"size=\"-3\" ver=\"-10\"", -3, false},
        {"", 0, false},
    };
    for (const auto& c : cases) {
        Ref<FastXML> e = entry(c.attrs);
        EXPECT_EQ(VersionHelper::getFileSize(e.get()), c.size) << c.attrs;
        EXPECT_EQ(VersionHelper::isDelete(e.get()), c.isDelete) << c.attrs;
    }
}

TEST(VersionHelper, TextAccessorsKeepNullAndEmptyApart) {
    Ref<FastXML> e = entry("uri=\"x/y.zpkx\" path=\"\" ver=\"1.00\"");
    EXPECT_EQ(VersionHelper::getDownUrl(e.get()).toString(), "x/y.zpkx");
    EXPECT_TRUE(VersionHelper::getFilePath(e.get()).isString());
    EXPECT_EQ(VersionHelper::getFilePath(e.get()).toString(), "");
    EXPECT_EQ(VersionHelper::getVersion(e.get()).toString(), "1.00");
    // A missing attribute is null, while the empty path above is still a string.
    EXPECT_TRUE(VersionHelper::getVersion(entry("").get()).isNull());
    EXPECT_THROW(VersionHelper::getVersion(nullptr), DynamicException);
}

}  // namespace

/*
 * Checks how SystemFonts turns a TextFormat into a loaded Font, first by Windows file names in a
 * configurable folder and otherwise by an installed CJK font. The folder setting, the lookup cache
 * and the Font registry are shared by the whole process, so the fixture resets them around each
 * test. Links may be made before or after the folder is set, but they have to exist before the
 * first lookup, because later ones are answered from the cache.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include "platform/SystemFonts.h"

namespace {

// symlink succeeds even if this target is missing, so an absent font shows up only when a lookup
// tries to load it.
const char* kCjkFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A stand-in for the Windows fonts folder, holding links to the installed CJK font
// under Windows file names.
class SystemFontsFolder : public testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fontfolderXXXXXX";
        // A fatal failure here makes the framework skip the test body, though TearDown still runs.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        _dir = tmpl;
        // An entry left by an earlier test would answer without looking into this test's folder.
        SystemFonts::clearCache();
        Font::resetRegistry();
    }
    void TearDown() override {
        SystemFonts::setSystemFontFolder("");
        SystemFonts::clearCache();
        Font::resetRegistry();
        // Removes the links themselves; the font file they point to stays.
        std::system(("rm -rf " + _dir).c_str());
    }
    // Returns the path under the link's own name, which is what Font::path is later compared with.
    String link(const String& name) {
        String p = _dir + "/" + name;
        EXPECT_EQ(symlink(kCjkFile, p.c_str()), 0);
        return p;
    }
    Ref<TextFormat> format(const char* face, bool bold = false, bool italic = false, bool underline = false) {
        return make<TextFormat>(Dynamic(face), Dynamic(12), Dynamic(0), Dynamic(bold), Dynamic(italic),
                                Dynamic(underline));
    }
    String _dir;
};

}  // namespace

TEST(SystemFonts, DefaultFormatIsTheMakersOne) {
    TextFormat* f = SystemFonts::defaultTextFormat();
    ASSERT_NE(f, nullptr);
    // Both calls give the same object, so a caller that changes it changes the default for
    // everyone.
    EXPECT_EQ(f, SystemFonts::defaultTextFormat());
    EXPECT_EQ(f->font.toString(), "微软雅黑");
    EXPECT_EQ(f->size.toInt(), 12);
    EXPECT_EQ(f->color.toInt(), 0);
    EXPECT_EQ(f->align.toString(), "left");
    // The type is checked too, so that a value that merely converts to false does not pass.
    for (const Dynamic* flag : {&f->bold, &f->italic, &f->underline, &f->bullet, &f->kerning}) {
        EXPECT_TRUE(flag->isBool());
        EXPECT_FALSE(flag->toBool());
    }
    EXPECT_EQ(f->url.toString(), "");
    EXPECT_EQ(f->leading.toInt(), 0);
    EXPECT_EQ(f->letterSpacing.toInt(), 0);
    // The size of 12 and the colour do not appear in the key; only the face and three flags do.
    EXPECT_EQ(SystemFonts::cacheKey(f), "微软雅黑_false_false_false");
}

TEST_F(SystemFontsFolder, ChineseFacesResolveToAnInstalledCjkFontWithoutWindowsFiles) {
    for (const char* face : {"微软雅黑", "宋体", "黑体", "仿宋", "SomeOtherFace"}) {
        // The format is a temporary, certain to live only until this statement ends.
        Ref<Font> f = SystemFonts::getFontInstance(format(face).get());
        ASSERT_TRUE(f) << face;
        // scripts/setup installs this one; the tests pin it.
        EXPECT_EQ(f->fontName, "WenQuanYi Micro Hei") << face;
    }
}

TEST_F(SystemFontsFolder, WindowsFileNamesMatchCaseInsensitivelyAndKeepTheListedName) {
    String upper = link("MSYH.TTC");
    link("simsun.ttc");
    SystemFonts::setSystemFontFolder(_dir);
    auto table = SystemFonts::resolvedFaceTable();
    // Five rows although two files are linked: a face without a file keeps its row.
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0].first, "微软雅黑");
    // On a file system that tells case apart, only the listed spelling opens the file.
    EXPECT_EQ(table[0].second[0], "MSYH.TTC");
    EXPECT_EQ(table[0].second[1], "");
    EXPECT_EQ(table[1].second[0], "simsun.ttc");

    struct { const char* face; bool bold; String file; } cases[] = {
        {"微软雅黑", false, upper},
        {"微软雅黑", true, upper},  // no bold file: the regular one
        {"Arial Unicode", false, _dir + "/simsun.ttc"},  // outside the table: 宋体
    };
    for (auto& k : cases) {
        Ref<Font> f = SystemFonts::getFontInstance(format(k.face, k.bold).get());
        ASSERT_TRUE(f) << k.face;
        EXPECT_EQ(f->path, k.file) << k.face << " bold " << k.bold;
    }
}

TEST_F(SystemFontsFolder, LookupsAreCachedPerStyleKey) {
    SystemFonts::setSystemFontFolder(_dir);
    link("msyh.ttf");
    Ref<Font> plain = SystemFonts::getFontInstance(format("微软雅黑").get());
    EXPECT_EQ(SystemFonts::cacheSize(), 1u);
    // Underline alone makes a second key, so the cache grows to 2 while both entries share one
    // Font.
    Ref<Font> underlined = SystemFonts::getFontInstance(format("微软雅黑", false, false, true).get());
    EXPECT_EQ(SystemFonts::cacheSize(), 2u);
    EXPECT_EQ(plain.get(), underlined.get());  // one font file, loaded once
    // The cache answers without looking at the folder again.
    std::system(("rm -f " + _dir + "/msyh.ttf").c_str());
    EXPECT_EQ(SystemFonts::getFontInstance(format("微软雅黑").get()).get(), plain.get());
    EXPECT_EQ(SystemFonts::cacheSize(), 2u);
}

#include <gtest/gtest.h>
#include "kit/text/CodePoints.h"
#include "DrawTestUtil.h"
#include "kit/display/Painter.h"
#include "kit/text/TextLayout.h"
#include "platform/SystemFonts.h"

using drawtest::Canvas;

namespace {

std::u32string u32(const char* utf8) { return CodePoints::decode(utf8); }

std::string utf8(const std::u32string& s) { return CodePoints::encode(s); }

// The makers' default format: "微软雅黑" 12, black.
Ref<TextFormat> yahei() { return SystemFonts::defaultTextFormat()->clone(); }

}  // namespace

TEST(TextLayout, ChineseMessageMeasuresAndRendersWithRealGlyphs) {
    TextLayout t;
    t.setWidth(300);
    t.setHeight(30);
    t.replace(0, 0, u32("更新完成！是否打开3D软件？"), yahei());
    EXPECT_EQ(t.length(), 14);
    EXPECT_EQ(t.unknownGlyphs(), 0);
    EXPECT_GT(t.textWidth(), 150);
    EXPECT_LT(t.textWidth(), 200);
    EXPECT_GT(t.textHeight(), 12);
    EXPECT_LT(t.textHeight(), 24);

    Canvas c(300, 30);
    t.render(Painter{c.cr}, {});
    c.save("text-chinese");
    // Ink in the box of every glyph (a box would show as an outline, a missing glyph as nothing).
    int before = 0;
    for (int i = 0; i < t.length(); ++i) {
        double box[4];
        ASSERT_TRUE(t.charBox(i, box));
        int dark = 0;
        for (int y = int(box[1] + 2); y < int(box[1] + 2 + box[3]); ++y)
            for (int x = int(box[0] + 2); x < int(box[0] + 2 + box[2]); ++x) dark += (c.at(x, y) & 0xFF) < 128;
        EXPECT_GT(dark, 3) << "glyph " << i;
        EXPECT_GE(box[0], before);
        before = int(box[0]);
    }
}

TEST(TextLayout, WidthGrowsMonotonicallyWithTheText) {
    std::u32string full = u32("更新完成！是否打开3D软件？Update done.");
    TextLayout t;
    double last = -1;
    for (size_t n = 0; n <= full.size(); ++n) {
        t.replace(0, t.length(), full.substr(0, n), yahei());
        double w = t.textWidth();
        EXPECT_GE(w, last) << n;
        if (n > 0 && full[n - 1] != U' ') {
            EXPECT_GT(w, last) << n;
        }
        last = w;
    }
}

TEST(TextLayout, WordWrapBreaksBetweenIdeographsAndLinesCoverTheText) {
    TextLayout t;
    t.setWidth(64);
    t.setWordWrap(true);
    t.replace(0, 0, u32("更新完成是否打开软件请稍候"), yahei());
    ASSERT_GT(t.numLines(), 2);
    int sum = 0;
    for (auto& l : t.lines()) {
        EXPECT_EQ(l.offset, sum);
        EXPECT_LE(l.width, 60 + 0.5);
        EXPECT_NEAR(l.height, l.ascent + l.descent + l.leading, 1e-9);
        sum += l.length;
    }
    EXPECT_EQ(sum, t.length());
    // Paragraph breaks make lines too, and count in the line length.
    TextLayout p;
    p.replace(0, 0, u32("ab\rcd\re"), yahei());
    ASSERT_EQ(p.numLines(), 3);
    EXPECT_EQ(p.lines()[0].length, 3);
    EXPECT_EQ(p.lines()[2].offset, 6);
}

TEST(TextLayout, AlignmentShiftsLinesInsideTheBox) {
    struct { const char* align; double expectX; } cases[] = {{"left", 2}, {"center", -1}, {"right", -2}};
    for (auto& k : cases) {
        TextLayout t;
        t.setWidth(200);
        Ref<TextFormat> f = yahei();
        f->align = Dynamic(k.align);
        t.replace(0, 0, u32("abc"), f);
        const auto& l = t.lines()[0];
        double expect = k.expectX == -1 ? 2 + (196 - l.width) / 2 : k.expectX == -2 ? 198 - l.width : 2;
        EXPECT_NEAR(l.x, expect, 0.01) << k.align;
    }
}

TEST(TextLayout, FormatsApplyByCodePointRanges) {
    TextLayout t;
    t.replace(0, 0, u32("中文abc"), yahei());
    TextFormat red(nullptr, Dynamic(20), Dynamic(0xFF0000));
    t.applyFormat(1, 3, red);
    EXPECT_EQ(t.formatAt(0)->size.toInt(), 12);
    EXPECT_EQ(t.formatAt(1)->size.toInt(), 20);
    EXPECT_EQ(t.formatAt(2)->color.toInt(), 0xFF0000);
    EXPECT_EQ(t.formatAt(3)->size.toInt(), 12);
    EXPECT_EQ(t.formatAt(1)->font.toString(), "微软雅黑");  // null fields leave the text's own
    Ref<TextFormat> mixed = t.commonFormat(0, 3);
    EXPECT_TRUE(mixed->size.isNull());
    EXPECT_EQ(mixed->font.toString(), "微软雅黑");
    EXPECT_EQ(t.runs().size(), 3u);
    t.replace(1, 2, u32("字字"), yahei());
    EXPECT_EQ(t.text(), "中字字abc");
    EXPECT_EQ(t.length(), 6);
}

// Edits that join and split paragraphs leave the same lines as laying the result out anew.
TEST(TextLayout, EditedParagraphsMatchAFreshLayout) {
    struct Edit {
        int begin, end;
        const char* text;
    } edits[] = {
        {0, 0, "第一段文字比较长，需要换行显示在多行之中。\r第二段\r\r第四段 with Latin words\r"},
        {3, 3, "插入"},              // inside a paragraph
        {24, 25, ""},               // the first break taken out: two paragraphs join
        {5, 5, "\r"},               // a new break splits one
        {0, 2, "\r\r"},             // breaks at the very start
        {30, 44, "替换"},            // across paragraph ends
        {0, 0, ""},
    };
    TextLayout t;
    t.setWidth(120);
    t.setWordWrap(true);
    for (const Edit& e : edits) {
        t.replace(e.begin, e.end, u32(e.text), yahei());
        TextLayout fresh;
        fresh.setWidth(120);
        fresh.setWordWrap(true);
        fresh.replace(0, 0, t.chars(), yahei());
        ASSERT_EQ(t.numLines(), fresh.numLines()) << e.text;
        for (int i = 0; i < t.numLines(); ++i) {
            EXPECT_EQ(t.lines()[size_t(i)].offset, fresh.lines()[size_t(i)].offset) << i;
            EXPECT_EQ(t.lines()[size_t(i)].length, fresh.lines()[size_t(i)].length) << i;
            EXPECT_NEAR(t.lines()[size_t(i)].y, fresh.lines()[size_t(i)].y, 1e-6) << i;
        }
        EXPECT_NEAR(t.textHeight(), fresh.textHeight(), 1e-6);
        EXPECT_NEAR(t.textWidth(), fresh.textWidth(), 1e-6);
        for (int i = 0; i <= t.length(); ++i) EXPECT_EQ(t.lineOfChar(i), fresh.lineOfChar(i)) << i;
    }
    // A text ending in a break has an empty last line as high as the one before.
    TextLayout b;
    b.replace(0, 0, u32("ab\r"), yahei());
    ASSERT_EQ(b.numLines(), 2);
    EXPECT_NEAR(b.lines()[1].height, b.lines()[0].height, 0.01);
    EXPECT_EQ(b.lines()[1].offset, 3);
}

// The text read back is the characters' UTF-8 after every kind of edit, whatever the
// widths of the characters around it and however far into the text.
TEST(TextLayout, TheTextReadsBackAfterEveryEdit) {
    std::u32string block = u32("aé中𝄞");  // 1, 2, 3 and 4 bytes
    std::u32string longText;
    for (int i = 0; i < 100; ++i) longText += block;  // 1000 bytes: many 64-byte blocks
    const struct {
        int begin, end;
        std::u32string text;
    } edits[] = {
        {0, 0, longText},
        {0, 0, u32("开头")},                 // at the start
        {402, 402, u32("x")},                // at the end
        {201, 201, u32("中间\r")},           // in the middle, after a 4-byte character
        {150, 170, u32("é")},                // a span replaced
        {7, 300, std::u32string()},          // a long span deleted
        {3, 3, block},                       // between two halves of a block
        {0, 9999, u32("𝄞")},                 // everything, past the end
        {1, 1, longText},                    // after the only character
        {0, 1, std::u32string()},            // the first character taken out
    };
    TextLayout t;
    EXPECT_EQ(t.text(), "");
    std::u32string want;
    for (const auto& e : edits) {
        int b = std::clamp(e.begin, 0, int(want.size())), end = std::clamp(e.end, b, int(want.size()));
        want.replace(size_t(b), size_t(end - b), e.text);
        t.replace(e.begin, e.end, e.text, yahei());
        ASSERT_EQ(t.chars(), want) << e.begin << ".." << e.end;
        ASSERT_EQ(t.text(), utf8(want)) << e.begin << ".." << e.end;
    }
}

// Typing into a megabyte of text lays out the one paragraph typed into, not the text.
TEST(TextLayout, AnEditInALongTextLaysOutOnlyItsParagraph) {
    std::u32string para = u32("中文段落内容，用来测试大文本的编辑速度。Latin words mixed in as well. ");
    std::u32string text;
    while (text.size() * 3 < (1u << 20)) {
        for (int k = 0; k < 4; ++k) text += para;
        text += U'\r';
    }
    // The first layout of a process registers the faces it finds, which lays out again once.
    TextLayout warm;
    warm.replace(0, 0, para, yahei());
    warm.textWidth();
    TextLayout t;
    t.setWidth(396);
    t.setWordWrap(true);
    t.replace(0, 0, text, yahei());
    int lines = t.numLines();
    ASSERT_GT(lines, 5000);
    uint64_t before = t.paragraphLayouts();
    int middle = int(text.size() / 2);
    for (int k = 0; k < 20; ++k) {
        t.replace(middle + k, middle + k, U"字", yahei());
        EXPECT_GE(t.numLines(), lines);
    }
    t.replace(middle, middle, U"\r", yahei());
    EXPECT_LE(t.paragraphLayouts() - before, 22u);
    EXPECT_EQ(t.lines()[size_t(t.lineOfChar(middle + 1))].offset, middle + 1);  // the new paragraph's first line
}

namespace {

// The lines, measurements and formats of t against a layout of the same characters and
// formats built from nothing in one go.
void expectSameAsFresh(TextLayout& t, double width, const std::string& where) {
    std::vector<Ref<TextFormat>> perChar;
    for (int i = 0; i < t.length(); ++i) perChar.push_back(Ref<TextFormat>(t.formatAt(i)));
    TextLayout fresh;
    fresh.setWidth(width);
    fresh.setWordWrap(true);
    fresh.replace(0, 0, t.chars(), perChar);
    ASSERT_EQ(t.numLines(), fresh.numLines()) << where;
    for (size_t i = 0; i < t.lines().size(); ++i) {
        const TextLayout::Line &a = t.lines()[i], &b = fresh.lines()[i];
        ASSERT_EQ(a.offset, b.offset) << where << " line " << i;
        ASSERT_EQ(a.length, b.length) << where << " line " << i;
        ASSERT_EQ(a.para, b.para) << where << " line " << i;
        ASSERT_EQ(a.indexInPara, b.indexInPara) << where << " line " << i;
        // Heights are whole 1/1024 pixels: sums of them are exact, patched or not.
        ASSERT_EQ(a.y, b.y) << where << " line " << i;
        ASSERT_EQ(a.x, b.x) << where << " line " << i;
        ASSERT_EQ(a.width, b.width) << where << " line " << i;
        ASSERT_EQ(a.height, b.height) << where << " line " << i;
    }
    ASSERT_EQ(t.textWidth(), fresh.textWidth()) << where;
    ASSERT_EQ(t.textHeight(), fresh.textHeight()) << where;
    for (int i = 0; i <= t.length(); ++i) ASSERT_EQ(t.lineOfChar(i), fresh.lineOfChar(i)) << where << " char " << i;
    for (double y = -5; y < t.textHeight() + 20; y += 7) ASSERT_EQ(t.lineAtY(y), fresh.lineAtY(y)) << where << " y " << y;
    for (int i = 0; i < t.length(); i += 3) {
        double x[4], y[4];
        ASSERT_EQ(t.charBox(i, x), fresh.charBox(i, y)) << where << " char " << i;
        for (int k = 0; k < 4; ++k) ASSERT_EQ(x[k], y[k]) << where << " char " << i;
    }
}

}  // namespace

// A long random series of edits (typing, deleting, replacing, across paragraph breaks, in
// several formats, and formats applied over ranges), checked now after each edit and now
// after several: the patched line table is the one a full build gives, and the format runs
// hold what a format per character would.
TEST(TextLayout, PatchedLinesAndFormatRunsMatchAFullBuildOverRandomEdits) {
    const char* const pieces[] = {"中文", "段落", "word ", "Latin text that wraps ", "\r", "\r\r", "。", "x", "更新程序正在下载"};
    std::vector<Ref<TextFormat>> formats;
    formats.push_back(yahei());
    Ref<TextFormat> big = yahei();
    big->size = Dynamic(22);
    formats.push_back(big);
    Ref<TextFormat> red = yahei();
    red->color = Dynamic(0xFF0000);
    formats.push_back(red);
    Ref<TextFormat> spaced = yahei();
    spaced->leading = Dynamic(5);
    spaced->align = Dynamic("center");
    formats.push_back(spaced);
    // Merged into ranges as setTextFormat does.
    TextFormat bold;
    bold.bold = Dynamic(true);
    TextFormat small(nullptr, Dynamic(9));
    const TextFormat* merges[] = {&bold, &small};

    const double width = 150;
    TextLayout t;
    t.setWidth(width);
    t.setWordWrap(true);
    // The straightforward version of the formats: one per character, merged by value.
    std::vector<Ref<TextFormat>> model;
    uint32_t seed = 2024;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        int n = t.length();
        int b = int(next(uint32_t(n + 1)));
        int kind = int(next(10));
        std::string where = "step " + std::to_string(step);
        if (kind < 7) {
            // 0-2 insert, 3-4 delete, 5-6 replace; deletions and replacements may cross breaks.
            int e = kind < 3 ? b : std::min(n, b + 1 + int(next(kind < 5 ? 40 : 12)));
            std::u32string s;
            if (kind != 3 && kind != 4)
                for (uint32_t k = next(3) + 1; k > 0; --k) s += u32(pieces[next(sizeof pieces / sizeof *pieces)]);
            if (step < 3) s = u32("起始的一段文字，足够长来换行。\rSecond paragraph.\r\r第四段");
            Ref<TextFormat> f = formats[next(uint32_t(formats.size()))];
            t.replace(b, e, s, f);
            model.erase(model.begin() + b, model.begin() + e);
            model.insert(model.begin() + b, s.size(), f);
            where += " replace " + std::to_string(b) + ".." + std::to_string(e);
        } else if (kind < 9) {
            int e = std::min(n, b + int(next(30)));
            const TextFormat* m = merges[next(2)];
            t.applyFormat(b, e, *m);
            for (int i = b; i < e; ++i) {
                Ref<TextFormat> merged = model[size_t(i)]->clone();
                merged->mergeFrom(*m);
                model[size_t(i)] = merged;
            }
            where += " format " + std::to_string(b) + ".." + std::to_string(e);
        } else {
            // Everything replaced now and then, and sometimes taken out.
            std::u32string s = next(3) ? u32("新的全文\r第二段落比较长一些，会换行显示。\r") : std::u32string();
            t.replace(0, n, s, formats[0]);
            model.assign(s.size(), formats[0]);
            where += " all";
        }
        ASSERT_EQ(t.length(), int(model.size())) << where;
        ASSERT_EQ(t.text(), utf8(t.chars())) << where;
        for (int i = 0; i < t.length(); ++i) ASSERT_TRUE(t.formatAt(i)->sameAs(*model[size_t(i)])) << where << " char " << i;
        // Runs of equal format, from the per-character version.
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < int(model.size()); ++i)
            if (!runs.empty() && model[size_t(i)]->sameAs(*model[size_t(runs.back().first)])) runs.back().second = i + 1;
            else runs.push_back({i, i + 1});
        auto got = t.runs();
        ASSERT_EQ(got.size(), runs.size()) << where;
        for (size_t k = 0; k < runs.size(); ++k) {
            ASSERT_EQ(got[k].begin, runs[k].first) << where;
            ASSERT_EQ(got[k].end, runs[k].second) << where;
        }
        // Lines read after most edits, and now and then only after a few more.
        if (next(4) != 0) {
            ASSERT_NO_FATAL_FAILURE(expectSameAsFresh(t, width, where));
        }
    }
    EXPECT_GT(t.numLines(), 1);
}

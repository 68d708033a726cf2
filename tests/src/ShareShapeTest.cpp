/*
 * Checks the small vector icons of ShareShape by the drawing commands they record, and the close
 * icon by its rendered pixels. pathOf turns a command list into a short text, so a whole shape can
 * be compared with one string. The remaining tests cover the position of the close button's cross,
 * the error for an unknown triangle type and the bitmap variant.
 */
#include "src/ShareShape.h"
#include <gtest/gtest.h>
#include <sstream>
#include "kit/display/Error.h"
#include "runtime/Exception.h"

namespace {
// The recorded path as text: "M(x,y)" and "L(x,y)", plus "S(width,#colour)" for a line
// style and "F(#colour,alpha)" for a fill.
std::string pathOf(Graphics* g) {
    const GraphicsCommandList& l = g->commandList();
    std::ostringstream s;
    // A style command carries an index, not the style itself: lines and fills are separate tables,
    // so the index must be looked up in the one that belongs to the command.
    for (const GraphicsCommand& c : l.commands) {
        switch (c.op) {
            case GraphicsCommand::MoveTo: s << "M(" << c.v[0] << "," << c.v[1] << ")"; break;
            case GraphicsCommand::LineTo: s << "L(" << c.v[0] << "," << c.v[1] << ")"; break;
            case GraphicsCommand::LineStyle:
                // std::hex stays in force on the stream, so it is switched back at once; otherwise
                // later whole numbers would print in hexadecimal.
                s << "S(" << l.lines[c.style].thickness << ",#" << std::hex << l.lines[c.style].color << std::dec
                  << ")";
                break;
            case GraphicsCommand::BeginFill:
                s << "F(#" << std::hex << l.fills[c.style].color << std::dec << "," << l.fills[c.style].alpha << ")";
                break;
            case GraphicsCommand::Ellipse:
                s << "E(" << c.v[0] << "," << c.v[1] << "," << c.v[2] << "," << c.v[3] << ")";
                break;
            // An unexpected command shows up as a question mark and fails the comparison instead
            // of being dropped unnoticed.
            default: s << "?"; break;
        }
    }
    return s.str();
}
}  // namespace

TEST(ShareShape, DrawsTheDocumentedPaths) {
    struct Case {
        const char* name;
        std::function<Graphics*()> draw;
        const char* want;
    };
    // The lambdas return a bare Graphics pointer, so the object it came from is held here until
    // the next draw replaces it.
    Ref<DisplayObject> keep;
    auto shape = [&](Ref<Shape> s) { keep = s; return s->get_graphics(); };
    auto sprite = [&](Ref<Sprite> s) { keep = s; return s->get_graphics(); };
    // The X is inset by a tenth of each side: for 10 by 20 it runs from (1,2) to (9,18). The
    // triangle types 1 to 4 point down, up, left and right, and each outline returns to its
    // starting point.
    Case cases[] = {
        {"drawX", [&] { return shape(ShareShape::drawX(10, 20, 0x123456, 2)); },
         "S(2,#123456)M(1,2)L(9,18)M(9,2)L(1,18)"},
        {"drawPlus", [&] { return shape(ShareShape::drawPlus(10, 20, 0xFF, 3)); },
         "S(3,#ff)M(5,0)L(5,20)M(0,10)L(10,10)"},
        {"drawRight defaults", [&] { return sprite(ShareShape::drawRight(9, 6)); }, "S(1,#0)M(0,3)L(3,6)L(9,0)"},
        {"triangle down", [&] { return sprite(ShareShape::drawTrangle(10, 20, 0xAB, 1)); },
         "F(#ab,1)M(0,0)L(5,20)L(10,0)L(0,0)"},
        {"triangle up", [&] { return sprite(ShareShape::drawTrangle(10, 20, 0xAB, 2)); },
         "F(#ab,1)M(5,0)L(0,20)L(10,20)L(5,0)"},
        {"triangle left", [&] { return sprite(ShareShape::drawTrangle(10, 20, 0xAB, 3)); },
         "F(#ab,1)M(0,10)L(10,20)L(10,0)L(0,10)"},
        {"triangle right", [&] { return sprite(ShareShape::drawTrangle(10, 20, 0xAB, 4)); },
         "F(#ab,1)M(0,0)L(10,10)L(0,20)L(0,0)"},
        {"close button", [&] { return sprite(ShareShape::drawCloseBtn(0xFFFFFF, 2, 8)); },
         "S(2,#ffffff)F(#0,0)E(0,0,16,16)"},
    };
    for (Case& c : cases) EXPECT_EQ(pathOf(c.draw()), c.want) << c.name;
}

TEST(ShareShape, CloseButtonCrossSitsOnTheCircleCentre) {
    Ref<Sprite> s = ShareShape::drawCloseBtn(0xFFFFFF, 2, 8);
    ASSERT_EQ(s->get_numChildren(), 1);
    auto* cross = dynamic_cast<Shape*>(s->getChildAt(0));
    ASSERT_NE(cross, nullptr);
    // The cross spans 0.6 to 5.4 in its own coordinates, so its middle is at 3. Shifted by 5 that
    // gives 8, the centre of the circle of radius 8.
    EXPECT_DOUBLE_EQ(cross->get_x(), 5);
    EXPECT_DOUBLE_EQ(cross->get_y(), 5);
    EXPECT_EQ(pathOf(cross->get_graphics()), "S(2,#ffffff)M(0.6,0.6)L(5.4,5.4)M(5.4,0.6)L(0.6,5.4)");
}

TEST(ShareShape, UnknownTriangleTypeThrowsTheKitError) {
    // The values just outside the valid range 1 to 4, and a negative one.
    for (int type : {0, 5, -1}) {
        try {
            ShareShape::drawTrangle(10, 10, 0, type);
            ADD_FAILURE() << "no error for type " << type;
        } catch (const DynamicException& e) {
            // The exception wraps a runtime value; asError gives the Error inside it, or null if
            // something else was thrown.
            Error* err = asError(e.value());
            ASSERT_NE(err, nullptr);
            EXPECT_EQ(err->message, "三角形类型不支持");
        }
    }
}

TEST(ShareShape, CloseIconBitmapIs16By16WithClearCorners) {
    struct Case {
        int bg;
    } cases[] = {{0xAAAAAA}, {0xBBBBBB}};
    for (const Case& c : cases) {
        Ref<Bitmap> icon = ShareShape::drawCloseBtnSetBackground(c.bg, 0xFFFFFF, 2, 8);
        BitmapData* data = icon->get_bitmapData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->get_width(), 16);
        EXPECT_EQ(data->get_height(), 16);
        // The top byte is the alpha: the corners lie outside the disc and must stay fully
        // transparent.
        for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) EXPECT_EQ(data->getPixel32(x, y) >> 24, 0u);
        // The disc in the background colour, the cross in white through the centre.
        EXPECT_EQ(data->getPixel32(8, 2) & 0xFFFFFF, uint32_t(c.bg));
        EXPECT_EQ(data->getPixel32(8, 2) >> 24, 255u);
        EXPECT_EQ(data->getPixel32(8, 8) & 0xFFFFFF, 0xFFFFFFu);
    }
}

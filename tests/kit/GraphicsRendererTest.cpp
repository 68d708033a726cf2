/*
 * Replays hand-built command lists through the renderer onto small Cairo canvases, then checks
 * single pixels, hit tests and bounds. Recorder appends each style to its table and records the
 * command with that entry's index, so tables and commands must stay in step. Rendering reads the
 * finished list, which lets one test edit it and render again. Colours go in as 0xRRGGBB with a
 * separate alpha and are read back as 0xAARRGGBB, and 0xFFFFFFFF is a pixel that nothing painted.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "DrawTestUtil.h"
#include "kit/display/BitmapData.h"
#include "kit/display/GraphicsRenderer.h"

using drawtest::Canvas;
using drawtest::near;

namespace {

// Records commands the way the Graphics front end does.
struct Recorder {
    GraphicsCommandList l;
    void fill(uint32_t c, double a = 1) {
        GraphicsFill f;
        f.kind = GraphicsFill::Solid;
        f.color = c;
        f.alpha = a;
        fill(f);
    }
    // The fill is stored before its command so that size() - 1 is its own index: the first fill
    // gets 0, the second 1.
    void fill(const GraphicsFill& f) {
        l.fills.push_back(f);
        cmd(GraphicsCommand::BeginFill, {}, uint32_t(l.fills.size() - 1));
    }
    void line(double t, uint32_t c, double a = 1) {
        GraphicsLineStyle s;
        // A NaN thickness still takes an entry and a command, but as a disabled style; that is how
        // a list switches the line off. Zero stays enabled.
        s.enabled = !std::isnan(t);
        s.thickness = t;
        s.color = c;
        s.alpha = a;
        l.lines.push_back(s);
        cmd(GraphicsCommand::LineStyle, {}, uint32_t(l.lines.size() - 1));
    }
    void cmd(GraphicsCommand::Op op, std::initializer_list<double> v, uint32_t style = 0) {
        GraphicsCommand c{op};
        int i = 0;
        // Values go in by position and the rest of v is left as it was initialised. The list must
        // fit in v; the longest one here is the six values of RoundRect.
        for (double d : v) c.v[i++] = d;
        c.style = style;
        l.commands.push_back(c);
    }
    void rect(double x, double y, double w, double h) { cmd(GraphicsCommand::Rect, {x, y, w, h}); }
    void end() { cmd(GraphicsCommand::EndFill, {}); }
};

// Maps x and y from -819.2 to 819.2 onto a box of w by h at tx, ty. With w = 100 and no rotation,
// a is 100 / 1638.4 and tx is 50, so -819.2 lands on 0 and 819.2 on 100. At a quarter turn a and d
// vanish and b carries h, so the gradient's x axis runs down the box.
GraphicsMatrix gradientBox(double w, double h, double rot, double tx, double ty) {
    GraphicsMatrix m;
    m.a = std::cos(rot) * w / 1638.4;
    m.b = std::sin(rot) * h / 1638.4;
    m.c = -std::sin(rot) * w / 1638.4;
    m.d = std::cos(rot) * h / 1638.4;
    m.tx = tx + w / 2;
    m.ty = ty + h / 2;
    return m;
}

}  // namespace

TEST(GraphicsRenderer, FilledRectangleCoversExactlyItsPixels) {
    Canvas c(80, 60);
    Recorder r;
    r.fill(0x1790FF);
    r.rect(10, 10, 40, 20);
    r.end();
    GraphicsRenderer::render(c.cr, r.l);
    c.save("graphics-rect");
    // The box spans columns 10 to 49 and rows 10 to 29, so (49, 29) is its last pixel and (50, 30)
    // is already outside. Both sides of the edge are checked to catch a shift of one pixel.
    struct { int x, y; bool inside; } cases[] = {{10, 10, true}, {49, 29, true}, {30, 20, true},
                                                 {50, 30, false}, {9, 9, false}, {50, 20, false}, {30, 30, false}};
    for (auto& k : cases)
        EXPECT_EQ(near(c.at(k.x, k.y), 0xFF1790FF, 2), k.inside) << k.x << "," << k.y << " " << std::hex << c.at(k.x, k.y);
}

// Point (10, 10) lies in both boxes, an even count, so it is a hole; (17, 10) is past the inner
// box's edge at 15 and stays filled. Hit testing has to follow the same rule as painting.
TEST(GraphicsRenderer, SubpathsOfOneFillFormEvenOddHoles) {
    Canvas c(40, 40);
    Recorder r;
    r.fill(0xFF0000);
    r.rect(0, 0, 20, 20);
    r.rect(5, 5, 10, 10);
    r.end();
    GraphicsRenderer::render(c.cr, r.l);
    EXPECT_TRUE(near(c.at(10, 10), 0xFFFFFFFF));
    EXPECT_TRUE(near(c.at(2, 2), 0xFFFF0000));
    EXPECT_TRUE(near(c.at(17, 10), 0xFFFF0000));
    EXPECT_FALSE(GraphicsRenderer::hitTest(r.l, 10, 10));
    EXPECT_TRUE(GraphicsRenderer::hitTest(r.l, 2, 2));
}

TEST(GraphicsRenderer, OnePixelLineLandsOnItsRowAtAnyThicknessZeroScale) {
    for (double thickness : {1.0, 0.0}) {
        for (double scale : {1.0, 2.0}) {
            Canvas c(40, 40);
            cairo_scale(c.cr, scale, scale);
            Recorder r;
            r.line(thickness, 0x000000);
            // Dividing by the scale keeps the line on device row 19: at scale 2, 9.5 becomes 19
            // again.
            r.cmd(GraphicsCommand::MoveTo, {0, 19 / scale});
            r.cmd(GraphicsCommand::LineTo, {20 / scale, 19 / scale});
            GraphicsRenderer::render(c.cr, r.l);
            SCOPED_TRACE(testing::Message() << "thickness " << thickness << " scale " << scale);
            // Thickness 0 stays one device pixel wide at either scale, while thickness 1 at scale
            // 2 covers two. In that case one neighbouring row is painted too, so only row 17 is
            // required to stay white.
            bool oneDevicePixel = thickness == 0 || scale == 1;
            EXPECT_TRUE(near(c.at(10, 19), 0xFF000000, 4)) << std::hex << c.at(10, 19);
            EXPECT_TRUE(near(c.at(10, 17), 0xFFFFFFFF, 4));
            if (oneDevicePixel) {
                EXPECT_TRUE(near(c.at(10, 18), 0xFFFFFFFF, 4));
                EXPECT_TRUE(near(c.at(10, 20), 0xFFFFFFFF, 4));
            }
        }
    }
}

TEST(GraphicsRenderer, LinearGradientRunsFromFirstToLastColour) {
    Canvas c(100, 20);
    Recorder r;
    GraphicsFill f;
    f.kind = GraphicsFill::Linear;
    f.colors = {0xFF0000, 0x0000FF};
    f.alphas = {1, 1};
    f.ratios = {0, 255};
    f.matrix = gradientBox(100, 20, 0, 0, 0);
    r.fill(f);
    r.rect(0, 0, 100, 20);
    r.end();
    GraphicsRenderer::render(c.cr, r.l);
    c.save("graphics-gradient");
    EXPECT_TRUE(near(c.at(0, 10), 0xFFFF0000, 6)) << std::hex << c.at(0, 10);
    EXPECT_TRUE(near(c.at(99, 10), 0xFF0000FF, 6)) << std::hex << c.at(99, 10);
    // The centre of pixel 50 is 50.5% of the way along, so red and blue are both near half; the
    // wider tolerance allows for that offset and for rounding.
    EXPECT_TRUE(near(c.at(50, 10), 0xFF7F007F, 12)) << std::hex << c.at(50, 10);
    // A vertical box turns it top to bottom.
    Canvas v(20, 100);
    r.l.fills[0].matrix = gradientBox(20, 100, M_PI / 2, 0, 0);
    // Command 0 is the BeginFill and command 1 the Rect, whose v[2] and v[3] are width and height.
    // The box must change along with the matrix to cover the taller canvas.
    r.l.commands[1].v[2] = 20;
    r.l.commands[1].v[3] = 100;
    GraphicsRenderer::render(v.cr, r.l);
    EXPECT_TRUE(near(v.at(10, 0), 0xFFFF0000, 6));
    EXPECT_TRUE(near(v.at(10, 99), 0xFF0000FF, 6));
}

// A zero, negative or NaN size, or a NaN position, must leave neither paint nor bounds.
TEST(GraphicsRenderer, DegenerateSizesDrawNothingAndNeverCrash) {
    const double nan = std::nan("");
    struct { GraphicsCommand::Op op; std::initializer_list<double> v; } cases[] = {
        {GraphicsCommand::Rect, {5, 5, 0, 10}},         {GraphicsCommand::Rect, {5, 5, -10, 10}},
        {GraphicsCommand::Rect, {5, 5, nan, 10}},       {GraphicsCommand::Rect, {nan, 5, 10, 10}},
        {GraphicsCommand::Ellipse, {5, 5, 10, -1}},     {GraphicsCommand::RoundRect, {5, 5, 0, 0, 4, 4}},
        {GraphicsCommand::RoundRect, {5, 5, 10, nan, 4, nan}},
    };
    for (auto& k : cases) {
        Canvas c(30, 30);
        Recorder r;
        r.fill(0x000000);
        r.cmd(k.op, k.v);
        r.end();
        GraphicsRenderer::render(c.cr, r.l);
        // Every third pixel is enough: a stray 10 by 10 box at (5, 5) would cover samples 6, 9 and
        // 12. Tolerance 0 also catches a faint antialiased trace.
        for (int y = 0; y < 30; y += 3)
            for (int x = 0; x < 30; x += 3) ASSERT_TRUE(near(c.at(x, y), 0xFFFFFFFF, 0)) << int(k.op);
        double b[4];
        EXPECT_FALSE(GraphicsRenderer::bounds(r.l, b));
    }
}

TEST(GraphicsRenderer, RoundRectClampsEllipseToTheBox) {
    Canvas c(30, 30);
    Recorder r;
    r.fill(0x00FF00);
    // The ellipse width of 100 is cut to the box's 20, and the NaN height has to end up as 20 as
    // well.
    r.cmd(GraphicsCommand::RoundRect, {0, 0, 20, 20, 100, std::nan("")});
    r.end();
    GraphicsRenderer::render(c.cr, r.l);
    c.save("graphics-roundrect");
    // Clamped to a 20 x 20 ellipse: a circle.
    EXPECT_TRUE(near(c.at(1, 1), 0xFFFFFFFF));
    EXPECT_TRUE(near(c.at(10, 10), 0xFF00FF00));
    EXPECT_TRUE(near(c.at(10, 1), 0xFF00FF00));
    // This pixel's centre is 9.5 from the middle on both axes, about 13.4 away and outside the
    // radius of 10. The centre of (10, 1) is only about 8.5 away, so it is filled.
    EXPECT_TRUE(near(c.at(19, 19), 0xFFFFFFFF));
}

// A second beginFill must finish the first shape, and the end of the list must finish the last
// one. The line style was set once, before both fills, and applies to each.
TEST(GraphicsRenderer, OpenFillIsDrawnAndLineStylePersists) {
    Canvas c(40, 40);
    Recorder r;
    r.line(1, 0x0000FF);
    r.fill(0xFF0000);
    r.rect(5, 5, 10, 10);  // no endFill
    r.fill(0x00FF00);
    r.rect(20, 20, 10, 10);
    GraphicsRenderer::render(c.cr, r.l);
    c.save("graphics-open-fill");
    EXPECT_TRUE(near(c.at(10, 10), 0xFFFF0000));
    EXPECT_TRUE(near(c.at(25, 25), 0xFF00FF00));
    // Both boxes carry the blue outline.
    EXPECT_TRUE(near(c.at(10, 5), 0xFF0000FF, 4)) << std::hex << c.at(10, 5);
    EXPECT_TRUE(near(c.at(25, 20), 0xFF0000FF, 4)) << std::hex << c.at(25, 20);
    // A NaN thickness ends the line.
    Recorder n;
    n.line(std::nan(""), 0);
    n.fill(0xFF0000);
    n.rect(5, 5, 10, 10);
    Canvas d(40, 40);
    GraphicsRenderer::render(d.cr, n.l);
    // The same pixel was blue in the outlined box; with the line off, the fill shows right up to
    // its edge.
    EXPECT_TRUE(near(d.at(10, 5), 0xFFFF0000));
}

TEST(GraphicsRenderer, AlphaZeroFillHitsButPaintsNothing) {
    Canvas c(20, 20);
    Recorder r;
    r.fill(0x000000, 0);
    r.rect(0, 0, 10, 10);
    r.end();
    GraphicsRenderer::render(c.cr, r.l);
    EXPECT_TRUE(near(c.at(5, 5), 0xFFFFFFFF, 0));
    EXPECT_TRUE(GraphicsRenderer::hitTest(r.l, 5, 5));
    EXPECT_FALSE(GraphicsRenderer::hitTest(r.l, 15, 5));
    double b[4];
    ASSERT_TRUE(GraphicsRenderer::bounds(r.l, b));
    // The box starts at 0, so its width and its right edge are both 10.
    EXPECT_DOUBLE_EQ(b[2], 10);
}

TEST(GraphicsRenderer, BitmapFillRepeatsOrExtendsItsEdges) {
    // Four different colours let one canvas pixel tell which bitmap pixel it came from.
    Ref<BitmapData> bmp = make<BitmapData>(2, 2, true, 0);
    bmp->setPixel32(0, 0, 0xFFFF0000);
    bmp->setPixel32(1, 0, 0xFF00FF00);
    bmp->setPixel32(0, 1, 0xFF0000FF);
    bmp->setPixel32(1, 1, 0xFF000000);
    for (bool repeat : {true, false}) {
        Canvas c(10, 10);
        Recorder r;
        GraphicsFill f;
        f.kind = GraphicsFill::Bitmap;
        f.bitmap = bmp;
        f.repeat = repeat;
        r.fill(f);
        r.rect(0, 0, 10, 10);
        r.end();
        GraphicsRenderer::render(c.cr, r.l);
        EXPECT_TRUE(near(c.at(0, 0), 0xFFFF0000));
        EXPECT_TRUE(near(c.at(1, 1), 0xFF000000));
        // Repeating takes 2 mod 2 = 0 on both axes and gives the red corner; extending holds both
        // at 1 and gives black. At (8, 0) only x is out of range, so extending gives green.
        EXPECT_TRUE(near(c.at(2, 2), repeat ? 0xFFFF0000 : 0xFF000000)) << repeat;
        EXPECT_TRUE(near(c.at(8, 0), repeat ? 0xFFFF0000 : 0xFF00FF00)) << repeat;
    }
}

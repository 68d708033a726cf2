// Graphics that are painted again unchanged are copied from their kept pixels instead of
// drawn: the pictures must be exactly what drawing leaves, through moves by whole and
// fractional pixels, fades, scales, rotations, clips on whole and on fractional pixels and
// draws into bitmaps. Each scene is built twice; the twin records its graphics afresh before
// every paint, so that Cairo draws all of it.
#include <gtest/gtest.h>
#include <random>
#include "DrawTestUtil.h"
#include "kit/display/BitmapData.h"
#include "kit/display/DisplayRenderer.h"
#include "kit/display/GraphicsPicture.h"
#include "kit/geom/Matrix.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "runtime/Containers.h"

namespace {

// One drawing call of a piece of content.
struct Piece {
    enum Kind { WholeRect, FractionalRect, ClearRect, HalfAlphaRect, Ellipse, Line, Gradient } kind;
    uint32_t color;
    double x, y, w, h;
};

void drawPieces(Graphics* g, const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) {
        switch (p.kind) {
        case Piece::WholeRect:
        case Piece::FractionalRect:
            g->beginFill(int(p.color));
            g->drawRect(p.x, p.y, p.w, p.h);
            break;
        case Piece::ClearRect:
            g->beginFill(int(p.color), 0);
            g->drawRect(p.x, p.y, p.w, p.h);
            break;
        case Piece::HalfAlphaRect:
            g->beginFill(int(p.color), 0.5);
            g->drawRect(p.x, p.y, p.w, p.h);
            break;
        case Piece::Ellipse:
            g->beginFill(int(p.color));
            g->drawEllipse(p.x, p.y, p.w, p.h);
            break;
        case Piece::Line:
            g->endFill();
            g->lineStyle(1, int(p.color));
            g->moveTo(p.x, p.y);
            g->lineTo(p.x + p.w, p.y + p.h);
            g->lineStyle();
            break;
        case Piece::Gradient: {
            auto colors = Array::of({Dynamic(double(p.color)), Dynamic(0.0)});
            auto alphas = Array::of({Dynamic(1.0), Dynamic(1.0)});
            auto ratios = Array::of({Dynamic(0.0), Dynamic(255.0)});
            g->beginGradientFill("linear", colors.get(), alphas.get(), ratios.get());
            g->drawRect(p.x, p.y, p.w, p.h);
            break;
        }
        }
    }
    g->endFill();
}

// A display tree and what it draws, built the same way on two stages.
struct Scene {
    Ref<Stage> stage;
    std::vector<Ref<DisplayObject>> objects;  // the drawn ones, in order
    std::vector<Ref<Sprite>> holders;         // plain, clipped on whole pixels, clipped on fractions, turned
    std::vector<std::vector<Piece>> content;

    Graphics* graphicsOf(size_t i) const {
        if (auto* s = dynamic_cast<Sprite*>(objects[i].get())) return s->get_graphics();
        return dynamic_cast<Shape*>(objects[i].get())->get_graphics();
    }
    void redraw() {
        for (size_t i = 0; i < objects.size(); ++i) {
            graphicsOf(i)->clear();
            drawPieces(graphicsOf(i), content[i]);
        }
    }
};

Scene buildScene(unsigned seed, int count) {
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Scene s;
    s.stage = make<Stage>(160, 120, 0xF0F0F0);
    for (int k = 0; k < 4; ++k) {
        auto holder = make<Sprite>();
        s.stage->addChild(holder.get());
        s.holders.push_back(holder);
    }
    s.holders[1]->set_scrollRect(make<Rectangle>(10, 5, 90, 70).get());
    s.holders[1]->set_x(20);
    s.holders[2]->set_scrollRect(make<Rectangle>(0.5, 0, 80.25, 60).get());
    s.holders[2]->set_x(30.5);
    s.holders[3]->set_rotation(15);
    for (int i = 0; i < count; ++i) {
        std::vector<Piece> pieces;
        int n = uniform(1, 3);
        for (int k = 0; k < n; ++k) {
            // Mostly opaque rectangles on whole pixels, the kind that is copied.
            int kinds[] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
            auto kind = Piece::Kind(kinds[uniform(0, 12)]);
            double x = uniform(-4, 20), y = uniform(-4, 20), w = uniform(1, 16), h = uniform(1, 16);
            if (kind == Piece::FractionalRect) x += 0.25 * uniform(1, 3);
            pieces.push_back({kind, uint32_t(uniform(0, 0xFFFFFF)), x, y, w, h});
        }
        Ref<DisplayObject> o;
        if (uniform(0, 1)) o = make<Sprite>();
        else o = make<Shape>();
        o->set_x(uniform(0, 140));
        o->set_y(uniform(0, 100));
        s.holders[size_t(uniform(0, 3))]->addChild(o.get());
        s.objects.push_back(o);
        s.content.push_back(pieces);
        drawPieces(s.graphicsOf(s.objects.size() - 1), pieces);
    }
    return s;
}

std::string firstDifference(Stage* a, Stage* b) {
    const int w = a->get_stageWidth(), h = a->get_stageHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t pa = a->pixels()[size_t(y * w + x)], pb = b->pixels()[size_t(y * w + x)];
            if (pa != pb) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): %08x against %08x", x, y, pa, pb);
                return text;
            }
        }
    return "";
}

String picturePath(const char* name) { return drawtest::pngPath(name); }

}  // namespace

TEST(GraphicsPicture, OnlyOpaqueRectanglesOnWholePixelsAreKept) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        bool kept;
    };
    const Case cases[] = {
        {"whole rectangles", {{Piece::WholeRect, 0x336699, 0, 0, 4, 4}, {Piece::WholeRect, 0x993366, 2, -3, 9, 2}}, true},
        {"a clear fill among them", {{Piece::WholeRect, 0x336699, 0, 0, 4, 4}, {Piece::ClearRect, 0, 1, 1, 2, 2}}, true},
        {"a fractional rectangle", {{Piece::FractionalRect, 0x336699, 0.5, 0, 4, 4}}, false},
        {"a half-transparent fill", {{Piece::HalfAlphaRect, 0x336699, 0, 0, 4, 4}}, false},
        {"an ellipse", {{Piece::Ellipse, 0x336699, 0, 0, 4, 4}}, false},
        {"a line", {{Piece::Line, 0x336699, 0, 0, 4, 4}}, false},
        {"a gradient", {{Piece::Gradient, 0x336699, 0, 0, 4, 4}}, false},
        {"too large", {{Piece::WholeRect, 0x336699, 0, 0, 200, 100}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = make<Graphics>();
        drawPieces(g.get(), c.pieces);
        // Made on the second paint of the same list, dropped by the next change.
        EXPECT_EQ(g->picture(), nullptr);
        EXPECT_EQ(g->picture() != nullptr, c.kept);
        g->drawRect(0, 0, 1, 1);
        EXPECT_EQ(g->picture(), nullptr);
    }
}

TEST(GraphicsPicture, CopiedPicturesPaintExactlyAsDrawing) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Scene copied = buildScene(seed, 120), drawn = buildScene(seed, 120);
        std::mt19937 rng(seed * 77);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        int kept = 0;
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(step);
            if (step > 0) {
                for (size_t i = 0; i < copied.objects.size(); ++i) {
                    int what = uniform(0, 9);
                    double dx = uniform(-6, 6), dy = uniform(-6, 6);
                    if (what == 7) dx += 0.5;  // off the whole pixels for a while
                    for (Scene* s : {&copied, &drawn}) {
                        DisplayObject* o = s->objects[i].get();
                        if (what <= 7) {
                            o->set_x(o->get_x() + dx);
                            o->set_y(o->get_y() + dy);
                        } else if (what == 8) {
                            o->set_alpha(o->get_alpha() == 1 ? 0.6 : 1);
                        } else {
                            o->set_scaleX(o->get_scaleX() == 1 ? 2 : 1);
                        }
                    }
                }
                // The clip on whole pixels moves too, now and then by a fraction.
                double clipX = step % 5 == 0 ? 20.5 : 20 + step % 3;
                for (Scene* s : {&copied, &drawn}) s->holders[1]->set_x(clipX);
            }
            drawn.redraw();
            ASSERT_TRUE(copied.stage->paint(true));
            ASSERT_TRUE(drawn.stage->paint(true));
            ASSERT_EQ(firstDifference(copied.stage.get(), drawn.stage.get()), "");
        }
        for (size_t i = 0; i < copied.objects.size(); ++i) kept += copied.graphicsOf(i)->picture() != nullptr;
        // Much of the content was copied (where it landed on whole pixels), the rest drawn.
        EXPECT_GT(kept, 12);
        EXPECT_LT(kept, 100);
        if (seed == 1) {
            ASSERT_TRUE(DisplayRenderer::saveStagePng(copied.stage.get(), picturePath("graphics-picture-scene")));
        }

        // Drawn into a bitmap, placed by whole and by fractional pixels.
        for (double offset : {3.0, 2.5}) {
            SCOPED_TRACE(offset);
            Ref<BitmapData> a = make<BitmapData>(160, 120, true, 0x00000000);
            Ref<BitmapData> b = make<BitmapData>(160, 120, true, 0x00000000);
            auto m = make<Matrix>(1, 0, 0, 1, offset, -offset);
            for (int twice = 0; twice < 2; ++twice) a->draw(copied.holders[0].get(), m.get());
            drawn.redraw();
            b->draw(drawn.holders[0].get(), m.get());
            drawn.redraw();
            b->draw(drawn.holders[0].get(), m.get());
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x) ASSERT_EQ(a->getPixel32(x, y), b->getPixel32(x, y)) << x << ", " << y;
        }
    }
}

/*
 * Builds each symbol by issuing line and fill commands to the Graphics of a fresh Shape or Sprite.
 * The two close buttons call drawX for their cross and add it as a child over the circle; the one
 * with a background is then rendered into BitmapData and returned as a Bitmap. No state is kept
 * between calls, and the registration at the end exposes the methods by name.
 */
#include "src/ShareShape.h"
#include "kit/display/Error.h"
#include "runtime/ClassBuilder.h"

// The strokes stop a tenth of the box short of its edges: a 20 by 20 box gets lines between 2 and
// 18.
Ref<Shape> ShareShape::drawX(double w, double h, int color, int lineWidth) {
    Ref<Shape> s = make<Shape>();
    Graphics* g = s->get_graphics();
    g->clear();
    g->lineStyle(lineWidth, color, 1);
    g->moveTo(0.1 * w, 0.1 * h);
    g->lineTo(0.9 * w, 0.9 * h);
    g->moveTo(0.9 * w, 0.1 * h);
    g->lineTo(0.1 * w, 0.9 * h);
    return s;
}

Ref<Sprite> ShareShape::drawCloseBtn(int lineColor, int lineWidth, double r) {
    Ref<Sprite> s = make<Sprite>();
    Graphics* g = s->get_graphics();
    g->lineStyle(lineWidth, lineColor, 1);
    // Alpha 0: the disc is filled yet invisible, so just the ring and the cross show.
    g->beginFill(0, 0);
    g->drawCircle(r, r, r);
    Ref<Shape> x = drawX(r - 2, r - 2, lineColor, lineWidth);
    // Centres the cross on the circle: with r = 10 its box is 8 wide and starts at 6, so its
    // middle is at 10.
    x->set_x(0.5 * r + 1);
    x->set_y(0.5 * r + 1);
    s->addChild(x.get());
    return s;
}

Ref<Bitmap> ShareShape::drawCloseBtnSetBackground(int bgColor, int lineColor, int lineWidth, double r) {
    Ref<Sprite> s = make<Sprite>();
    Graphics* g = s->get_graphics();
    // No line style is set here, so lineColor and lineWidth reach the cross alone.
    g->beginFill(bgColor, 1);
    g->drawCircle(r, r, r);
    Ref<Shape> x = drawX(r - 2, r - 2, lineColor, lineWidth);
    x->set_x(0.5 * r + 1);
    x->set_y(0.5 * r + 1);
    s->addChild(x.get());
    Ref<BitmapData> data = make<BitmapData>(int(s->get_width()), int(s->get_height()), true, 0x00000000u);
    data->draw(s.get(), nullptr, false);
    return make<Bitmap>(data.get(), "auto", false);
}

Ref<Shape> ShareShape::drawPlus(double w, double h, int color, int lineWidth) {
    Ref<Shape> s = make<Shape>();
    Graphics* g = s->get_graphics();
    g->clear();
    g->lineStyle(lineWidth, color, 1);
    g->moveTo(0.5 * w, 0);
    g->lineTo(0.5 * w, h);
    g->moveTo(0, 0.5 * h);
    g->lineTo(w, 0.5 * h);
    return s;
}

Ref<Sprite> ShareShape::drawTrangle(double w, double h, int color, int type) {
    Ref<Sprite> s = make<Sprite>();
    Graphics* g = s->get_graphics();
    g->clear();
    g->beginFill(color, 1);
    switch (type) {
        case 1:
            g->moveTo(0, 0);
            g->lineTo(0.5 * w, h);
            g->lineTo(w, 0);
            g->lineTo(0, 0);
            break;
        case 2:
            g->moveTo(0.5 * w, 0);
            g->lineTo(0, h);
            g->lineTo(w, h);
            g->lineTo(0.5 * w, 0);
            break;
        case 3:
            g->moveTo(0, 0.5 * h);
            g->lineTo(w, h);
            g->lineTo(w, 0);
            g->lineTo(0, 0.5 * h);
            break;
        case 4:
            g->moveTo(0, 0);
            g->lineTo(w, 0.5 * h);
            g->lineTo(0, h);
            g->lineTo(0, 0);
            break;
        default:
            Error::raise("三角形类型不支持");
    }
    return s;
}

// For 12 by 9 the mark runs (0, 4.5), (4, 9), (12, 0). lineWidth comes before color here, unlike
// in drawX; both are int, so swapped arguments still compile.
Ref<Sprite> ShareShape::drawRight(double w, double h, int lineWidth, int color) {
    Ref<Sprite> s = make<Sprite>();
    Graphics* g = s->get_graphics();
    g->lineStyle(lineWidth, color, 1);
    g->moveTo(0, 0.5 * h);
    g->lineTo(w / 3, h);
    g->lineTo(w, 0);
    return s;
}

RT_REGISTER_CLASS(ShareShape, "ShareShape", Object) {
    b.staticMethod("drawX", &ShareShape::drawX);
    b.staticMethod("drawCloseBtn", &ShareShape::drawCloseBtn);
    b.staticMethod("drawCloseBtnSetBackground", &ShareShape::drawCloseBtnSetBackground);
    b.staticMethod("drawPlus", &ShareShape::drawPlus);
    b.staticMethod("drawTrangle", &ShareShape::drawTrangle);
    // A method pointer carries no default arguments, so the header's lineWidth 1 and color 0 are
    // repeated and must be kept equal.
    b.staticMethod("drawRight", &ShareShape::drawRight, {Dynamic(1), Dynamic(0)});
}

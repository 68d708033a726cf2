#pragma once
// Small vector symbols of the updater's views: a cross, a plus, a check mark, a filled
// triangle in four orientations and two round close buttons. Statics only; each call
// draws a new display object.
#include "kit/display/Bitmap.h"
#include "kit/display/Shape.h"
#include "kit/display/Sprite.h"

class ShareShape : public Object {
    RT_CLASS(ShareShape)
public:
    static Ref<Shape> drawX(double w, double h, int color, int lineWidth);
    static Ref<Sprite> drawCloseBtn(int lineColor, int lineWidth, double r);
    // The close button drawn once into a transparent bitmap of the sprite's size.
    static Ref<Bitmap> drawCloseBtnSetBackground(int bgColor, int lineColor, int lineWidth, double r);
    static Ref<Shape> drawPlus(double w, double h, int color, int lineWidth);
    // type 1 down, 2 up, 3 left, 4 right; any other type throws "三角形类型不支持".
    static Ref<Sprite> drawTrangle(double w, double h, int color, int type);
    static Ref<Sprite> drawRight(double w, double h, int lineWidth = 1, int color = 0);
};

#pragma once
// The base of the programmatic skins: the shared palette (built on first read and shared
// by every skin, so a changed entry changes every skin) and the drawing operations the
// skins paint with. A state change only invalidates the display list; the concrete skin
// repaints in updateDisplayList.
#include "ui/components/supportClasses/Skin.h"

class Graphics;
class Matrix;

class VectorSkin : public Skin {
    RT_CLASS(VectorSkin)
public:
    VectorSkin();

    void commitCurrentState() override;

    // The shared scratch matrix set to a gradient box (valid until the next gradient call).
    Ref<Matrix> verticalGradientMatrix(double x, double y, double width, double height);
    Ref<Matrix> horizontalGradientMatrix(double x, double y, double width, double height);
    // The bevelled box of one visual state: border ring, vertical gradient fill, bottom line.
    void drawCurrentState(double x, double y, double w, double h, int borderColor, int bottomLineColor,
                          Array* fillColors, const Dynamic& cornerRadius, Graphics* g = nullptr);
    // A 1-pixel line; its line style stays on g until cleared or changed.
    void drawLine(double x1, double y1, double x2, double y2, int color, Graphics* g = nullptr);
    // r: null, a number or a corner object {tl, tr, bl, br}; c: a colour or an array of them;
    // alpha: a number or one per colour; hole: {x, y, w, h, r}, left unpainted. A box that
    // is not positive in both directions draws nothing.
    void drawRoundRect(double x, double y, double w, double h, const Dynamic& r = Dynamic(),
                       const Dynamic& c = Dynamic(), const Dynamic& alpha = Dynamic(), Matrix* rot = nullptr,
                       const String& gradient = "linear", Array* ratios = nullptr, const Dynamic& hole = Dynamic(),
                       Graphics* g = nullptr);

    // ---- The palette ----
    static Ref<Matrix> _ajc_tempMatrix;
    static Ref<Array> _ajc_textOverFilter;
    static Ref<Array> _ajc_borderColors;
    static Ref<Array> _ajc_bottomLineColors;
    static double _ajc_cornerRadius;  // NaN reads 3
    static Ref<Array> _ajc_fillColors;
    static Ref<Array> _ajc_themeColors;
    static Ref<Matrix> get_tempMatrix();
    static Ref<Matrix> set_tempMatrix(const Ref<Matrix>& value);
    static Ref<Array> get_textOverFilter();
    static Ref<Array> set_textOverFilter(const Ref<Array>& value);
    static Ref<Array> get_borderColors();
    static Ref<Array> set_borderColors(const Ref<Array>& value);
    static Ref<Array> get_bottomLineColors();
    static Ref<Array> set_bottomLineColors(const Ref<Array>& value);
    static double get_cornerRadius();
    static double set_cornerRadius(double value);
    static Ref<Array> get_fillColors();
    static Ref<Array> set_fillColors(const Ref<Array>& value);
    static Ref<Array> get_themeColors();
    static Ref<Array> set_themeColors(const Ref<Array>& value);

private:
    Graphics* surface(Graphics* g) { return g ? g : get_graphics(); }
};

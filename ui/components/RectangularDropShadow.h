#pragma once
// A soft drop shadow around the component's own box. A parameter change renders the shadow
// of a small rounded sample (sized by radii and distance, padded by the filter's spread)
// once into a cached bitmap and cuts a one-pixel strip per side; every repaint then costs
// eight bitmap fills (four corners copied 1:1, four strips stretched along the edges),
// whatever the size. The interior is never painted.
#include "kit/display/BitmapData.h"
#include "ui/core/UIComponent.h"

class RectangularDropShadow : public UIComponent {
    RT_CLASS(RectangularDropShadow)
public:
    RectangularDropShadow();

    // ---- Shadow parameters: a change rebuilds the bitmaps at the next display-list pass ----
    double get_alpha() const override { return _alpha; }
    void set_alpha(double value) override { setParameter(_alpha, value); }
    double get_angle() { return _angle; }
    double set_angle(double value) { return setParameter(_angle, value); }
    int get_color() { return _color; }
    int set_color(int value);
    double get_distance() { return _distance; }
    double set_distance(double value) { return setParameter(_distance, value); }
    double get_tlRadius() { return _tlRadius; }
    double set_tlRadius(double value) { return setParameter(_tlRadius, value); }
    double get_trRadius() { return _trRadius; }
    double set_trRadius(double value) { return setParameter(_trRadius, value); }
    double get_blRadius() { return _blRadius; }
    double set_blRadius(double value) { return setParameter(_blRadius, value); }
    double get_brRadius() { return _brRadius; }
    double set_brRadius(double value) { return setParameter(_brRadius, value); }
    double get_blurX() { return _blurX; }
    double set_blurX(double value) { return setParameter(_blurX, value); }
    double get_blurY() { return _blurY; }
    double set_blurY(double value) { return setParameter(_blurY, value); }

    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;
    // Paints the shadow of the box into this component's graphics, over what is there.
    void drawShadow(double x, double y, double width, double height);

    // ---- Cached bitmaps (owned; a rebuild replaces them) ----
    Ref<BitmapData> shadow;        // the whole shadow of the sample
    Ref<BitmapData> leftShadow;    // left spread wide, 1 high
    Ref<BitmapData> rightShadow;   // right spread wide, 1 high
    Ref<BitmapData> topShadow;     // 1 wide, top spread high
    Ref<BitmapData> bottomShadow;  // 1 wide, bottom spread high

private:
    // True until the cached bitmaps match the parameters. It starts false: a shadow whose
    // parameters were never changed has no bitmaps and paints nothing.
    bool shadowChanged = false;
    // alpha is the shadow's opacity; the display object's own opacity stays 1.
    double _alpha = 0.4;
    double _angle = 45;
    int _color = 0x000000;
    double _distance = 4;
    double _tlRadius = 0;
    double _trRadius = 0;
    double _blRadius = 0;
    double _brRadius = 0;
    double _blurX = 4;
    double _blurY = 4;

    double setParameter(double& field, double value);
    // Rebuilds the five bitmaps; a sample or piece that cannot be a bitmap keeps the old ones.
    void createShadowBitmaps();
};

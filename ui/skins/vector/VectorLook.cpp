/*
 * Holds the drawing and part-building code that several vector skins share. A state name is first
 * turned into a small index (buttonLook, selectableLook), and that index picks border, bottom
 * line, fill pair and text colour from the theme tables of VectorSkin. The draw functions paint
 * into the graphics of the skin they are given and most also set its alpha. The add functions
 * create child parts, give each its constraints and skin, and add them from back to front.
 */
#include "ui/skins/vector/VectorLook.h"
#include "kit/display/Graphics.h"
#include "kit/geom/Matrix.h"
#include "compat/avatar/Utils.h"
#include "ui/components/Button.h"
#include "ui/components/RectangularDropShadow.h"
#include "ui/components/UIAsset.h"
#include "ui/skins/VectorSkin.h"

namespace vectorlook {
Ref<Array> selectableStates() {
    return Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled"), Dynamic("upAndSelected"),
                      Dynamic("overAndSelected"), Dynamic("downAndSelected"), Dynamic("disabledAndSelected")});
}

SelectableLook selectableLook(const String& state) {
    SelectableLook l;
    // "disabled" shares the resting look without a mark, while "disabledAndSelected" takes the
    // pressed look further down. Only this branch reads the mark colour from the theme; the other
    // two keep the white default. An unknown name falls through all three and returns look -1 with
    // no mark.
    if (state == "up" || state == "upAndSelected" || state == "disabled") {
        l.look = 0;
        l.mark = state == "upAndSelected";
        l.markColor = Utils::parseInt(VectorSkin::get_fillColors()->get(4));
    } else if (state == "over" || state == "overAndSelected") {
        l.look = 1;
        l.mark = state != "over";
    } else if (state == "down" || state == "downAndSelected" || state == "disabledAndSelected") {
        l.look = 2;
        l.mark = state != "down";
    }
    return l;
}

void drawButtonLook(VectorSkin* skin, Label* label, int look, double w, double h, bool disabled) {
    // Look -1 skips the box and gives black text. Otherwise text colour 0 goes with look 0, and
    // text colour 1 with both 1 and 2. A skin without a label passes null.
    if (look >= 0) drawBox(skin, look, w, h, Dynamic(VectorSkin::get_cornerRadius()));
    if (label) paintLabel(label, look < 0 ? 0x000000 : textColor(look == 0 ? 0 : 1));
    skin->set_alpha(disabled ? 0.5 : 1);
}

int buttonLook(const String& state) {
    if (state == "up" || state == "disabled") return 0;
    if (state == "over") return 1;
    if (state == "down") return 2;
    return -1;
}

Ref<Array> buttonStates() {
    return Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled")});
}

void drawAcrossBox(VectorSkin* skin, int i, double w, double h) {
    // Cutting this hole leaves only a frame of the first fill: at 20 x 30 it is 18 x 28 at (1, 1),
    // the very area the second fill takes.
    auto hole = DynamicObject::of(
        {{"x", Dynamic(1)}, {"y", Dynamic(1)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 2)}, {"r", Dynamic(0)}});
    skin->drawRoundRect(0, 0, w, h, Dynamic(0), Dynamic(borderColor(i)), Dynamic(1),
                        skin->horizontalGradientMatrix(0, 0, w, h).get(), "linear", nullptr, Dynamic(hole));
    skin->drawRoundRect(1, 1, w - 2, h - 2, Dynamic(0), Dynamic(fillPair(i)), Dynamic(1),
                        skin->horizontalGradientMatrix(1, 1, w - 2, h - 2).get(), "linear");
    // Drawn last, because the frame would otherwise cover it.
    skin->drawLine(w - 1, 0, w - 1, h, bottomLineColor(i));
}

int borderColor(int i) { return Utils::parseInt(VectorSkin::get_borderColors()->get(i)); }
int bottomLineColor(int i) { return Utils::parseInt(VectorSkin::get_bottomLineColors()->get(i)); }
int textColor(int k) { return Utils::parseInt(VectorSkin::get_themeColors()->get(k)); }

Ref<Array> fillPair(int i) {
    Ref<Array> fills = VectorSkin::get_fillColors();
    // State 0 has entries 0 and 1, state 2 has entries 4 and 5. Entry 4 is also the mark colour in
    // selectableLook, so changing the first pressed colour recolours that mark as well.
    return Array::of({fills->get(2 * i), fills->get(2 * i + 1)});
}

void drawBox(VectorSkin* skin, int i, double w, double h, const Dynamic& corners) {
    skin->drawCurrentState(0, 0, w, h, borderColor(i), bottomLineColor(i), fillPair(i).get(), corners, nullptr);
}

Ref<Label> makeLabel(double left, double right, double top, double bottom, double verticalCenter) {
    auto label = make<Label>();
    label->set_textAlign("center");
    label->set_verticalAlign("middle");
    label->set_maxDisplayedLines(1);
    label->set_left(left);
    label->set_right(right);
    label->set_top(top);
    label->set_bottom(bottom);
    // The four margins above are passed on as they come, NaN included. This one is set only when a
    // number was given, so the default argument leaves it untouched.
    if (!std::isnan(verticalCenter)) label->set_verticalCenter(verticalCenter);
    return label;
}

void paintLabel(Label* label, int color) {
    label->set_textColor(unsigned(color));
    label->applyTextFormatNow();
}

void hitArea(Graphics* g, double w, double h) {
    g->beginFill(0xFFFFFF, 0);
    g->drawRect(0, 0, w, h);
    g->endFill();
}

void invisibleOutline(Graphics* g) { g->lineStyle(0, 0x000000, 0, false, "normal", "", "", 3); }
void initButtonPartSkin(VectorSkin* skin, double minWidth, double minHeight) {
    skin->set_states(buttonStates());
    skin->set_currentState("up");
    skin->set_minHeight(minHeight);
    skin->set_minWidth(minWidth);
}

void drawScrollArrowButton(VectorSkin* skin, ScrollArrow arrow, double w, double h) {
    Graphics* g = skin->get_graphics();
    g->clear();
    bool vertical = arrow == ScrollArrow::Up || arrow == ScrollArrow::Down;
    String state = skin->get_currentState();
    // Stays black when buttonLook does not know the state: the box is then left out, but the
    // triangle is still drawn.
    int arrowColor = 0x000000;
    int i = buttonLook(state);
    if (i >= 0) {
        if (vertical)
            drawAcrossBox(skin, i, w, h);
        else
            drawBox(skin, i, w, h, Dynamic(0));
        arrowColor = textColor(i == 0 ? 0 : 1);
    }
    skin->set_alpha(state == "disabled" ? 0.5 : 1);
    // The triangle keeps its size and stays centred however the button is stretched: its
    // tip 3 px from the centre toward `arrow`, its base 2 px back and 7 px wide.
    double cx = w * 0.5, cy = h * 0.5;
    // Up and Left point to smaller coordinates, hence -1. For Up in a 16 x 16 button the tip is at
    // (8, 5) and the base corners are at (4.5, 10) and (11.5, 10).
    double toward = arrow == ScrollArrow::Up || arrow == ScrollArrow::Left ? -1 : 1;
    // Takes offsets along and across the arrow's direction and swaps them into x and y, so one set
    // of points serves all four directions.
    auto point = [&](double along, double across, bool move) {
        double x = vertical ? cx + across : cx + along;
        double y = vertical ? cy + along : cy + across;
        if (move)
            g->moveTo(x, y);
        else
            g->lineTo(x, y);
    };
    invisibleOutline(g);
    g->beginFill(unsigned(arrowColor));
    point(toward * 3, 0, true);
    point(-toward * 2, -3.5, false);
    point(-toward * 2, 3.5, false);
    point(toward * 3, 0, false);
    g->endFill();
}

void drawScrollTrack(VectorSkin* skin, bool vertical, double w, double h) {
    skin->get_graphics()->clear();
    // The shading runs across the bar, so a vertical track takes the horizontal gradient and a
    // horizontal one the vertical gradient.
    auto gradient = [&](double x, double y, double gw, double gh) {
        return vertical ? skin->horizontalGradientMatrix(x, y, gw, gh) : skin->verticalGradientMatrix(x, y, gw, gh);
    };
    auto hole = DynamicObject::of(
        {{"x", Dynamic(1)}, {"y", Dynamic(1)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 2)}, {"r", Dynamic(0)}});
    skin->drawRoundRect(0, 0, w, h, Dynamic(0), Dynamic(borderColor(0)), Dynamic(1), gradient(0, 0, w, h).get(),
                        "linear", nullptr, Dynamic(hole));
    skin->drawRoundRect(1, 1, w - 2, h - 2, Dynamic(0), Dynamic(0xDDDBDB), Dynamic(1),
                        gradient(1, 2, w - 2, h - 3).get());
    // Follows the trough's fill, which would otherwise paint over this line.
    if (vertical)
        skin->drawLine(1, 1, 1, h - 1, 0xBCBCBC);
    else
        skin->drawLine(1, 1, w - 1, 1, 0xBCBCBC);
    skin->set_alpha(skin->get_currentState() == "disabled" ? 0.5 : 1);
}

void addScrollBarParts(VectorSkin* skin, bool vertical, Ref<Button>& track, const Dynamic& trackSkin,
                       Ref<Button>& decrementButton, const Dynamic& decrementSkin, Ref<Button>& incrementButton,
                       const Dynamic& incrementSkin, Ref<Button>& thumb, const Dynamic& thumbSkin) {
    // Each reference parameter is overwritten with a new part. A second call on the same skin
    // would add another four children, while the caller's references would name only the newer
    // ones.
    track = make<Button>();
    if (vertical) {
        // The 16 pixels kept free at each end are where the two arrow buttons sit.
        track->set_top(16);
        track->set_bottom(16);
        track->set_height(54);
    } else {
        track->set_left(16);
        track->set_right(16);
        track->set_width(54);
    }
    track->set_skinName(trackSkin);
    skin->addElement(track.get());
    decrementButton = make<Button>();
    if (vertical)
        decrementButton->set_top(0);
    else
        decrementButton->set_left(0);
    decrementButton->set_skinName(decrementSkin);
    skin->addElement(decrementButton.get());
    incrementButton = make<Button>();
    if (vertical)
        incrementButton->set_bottom(0);
    else
        incrementButton->set_right(0);
    incrementButton->set_skinName(incrementSkin);
    skin->addElement(incrementButton.get());
    // The bar itself places the thumb; it sizes it down to the thumb skin's minimum.
    thumb = make<Button>();
    if (vertical)
        thumb->set_minHeight(15);
    else
        thumb->set_minWidth(15);
    thumb->set_skinName(thumbSkin);
    skin->addElement(thumb.get());
}

Ref<RectangularDropShadow> makeDropShadow(double blur, double distance) {
    // Read once, when the shadow is made: a later change of the theme's corner radius does not
    // reach this shadow by itself.
    double r = VectorSkin::get_cornerRadius();
    auto shadow = make<RectangularDropShadow>();
    shadow->set_tlRadius(r);
    shadow->set_trRadius(r);
    shadow->set_blRadius(r);
    shadow->set_brRadius(r);
    shadow->set_blurX(blur);
    shadow->set_blurY(blur);
    shadow->set_alpha(0.45);
    shadow->set_distance(distance);
    shadow->set_angle(90);
    shadow->set_color(0x000000);
    shadow->set_left(0);
    shadow->set_top(0);
    shadow->set_right(0);
    shadow->set_bottom(0);
    return shadow;
}


SliderParts addSliderParts(VectorSkin* skin, bool horizontal, const Dynamic& trackSkin, const Dynamic& highlightSkin,
                           const Dynamic& thumbSkin) {
    // The length along the axis, and the two edges held across it.
    auto along = [horizontal](UIComponent* c) {
        if (horizontal) {
            c->set_minWidth(33);
            c->set_width(100);
        } else {
            c->set_minHeight(33);
            c->set_height(100);
        }
    };
    auto across = [horizontal](UIComponent* c) {
        if (horizontal) {
            c->set_top(0);
            c->set_bottom(0);
        } else {
            c->set_left(0);
            c->set_right(0);
        }
    };
    SliderParts p;
    p.track = make<Button>();
    // The track is held at all four edges on either axis. The highlight below is held only at the
    // two edges across the axis, so its position along the axis stays open.
    p.track->set_left(0);
    p.track->set_right(0);
    p.track->set_top(0);
    p.track->set_bottom(0);
    along(p.track.get());
    // None of the three parts becomes a tab stop of its own.
    p.track->set_tabEnabled(false);
    p.track->set_skinName(trackSkin);
    skin->addElement(p.track.get());

    p.trackHighlight = make<UIAsset>();
    across(p.trackHighlight.get());
    along(p.trackHighlight.get());
    p.trackHighlight->set_tabEnabled(false);
    p.trackHighlight->set_skinName(highlightSkin);
    skin->addElement(p.trackHighlight.get());

    p.thumb = make<Button>();
    across(p.thumb.get());
    // 11 is also the minimum width VSliderSkin sets, so at that width the thumb just spans a
    // vertical slider.
    p.thumb->set_width(11);
    p.thumb->set_height(11);
    p.thumb->set_tabEnabled(false);
    p.thumb->set_skinName(thumbSkin);
    skin->addElement(p.thumb.get());
    return p;
}
}  // namespace vectorlook

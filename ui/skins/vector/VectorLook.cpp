#include "ui/skins/vector/VectorLook.h"
#include "kit/display/Graphics.h"
#include "kit/display/Matrix.h"
#include "src/avatar/Utils.h"
#include "ui/skins/VectorSkin.h"

namespace vectorlook {
Ref<Array> selectableStates() {
    return Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled"), Dynamic("upAndSelected"),
                      Dynamic("overAndSelected"), Dynamic("downAndSelected"), Dynamic("disabledAndSelected")});
}

SelectableLook selectableLook(const String& state) {
    SelectableLook l;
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
    auto hole = DynamicObject::of(
        {{"x", Dynamic(1)}, {"y", Dynamic(1)}, {"w", Dynamic(w - 2)}, {"h", Dynamic(h - 2)}, {"r", Dynamic(0)}});
    skin->drawRoundRect(0, 0, w, h, Dynamic(0), Dynamic(borderColor(i)), Dynamic(1),
                        skin->horizontalGradientMatrix(0, 0, w, h).get(), "linear", nullptr, Dynamic(hole));
    skin->drawRoundRect(1, 1, w - 2, h - 2, Dynamic(0), Dynamic(fillPair(i)), Dynamic(1),
                        skin->horizontalGradientMatrix(1, 1, w - 2, h - 2).get(), "linear");
    skin->drawLine(w - 1, 0, w - 1, h, bottomLineColor(i));
}

int borderColor(int i) { return Utils::parseInt(VectorSkin::get_borderColors()->get(i)); }
int bottomLineColor(int i) { return Utils::parseInt(VectorSkin::get_bottomLineColors()->get(i)); }
int textColor(int k) { return Utils::parseInt(VectorSkin::get_themeColors()->get(k)); }

Ref<Array> fillPair(int i) {
    Ref<Array> fills = VectorSkin::get_fillColors();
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
}  // namespace vectorlook

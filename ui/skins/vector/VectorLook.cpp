#include "ui/skins/vector/VectorLook.h"
#include "kit/display/Graphics.h"
#include "src/avatar/Utils.h"
#include "ui/skins/VectorSkin.h"

namespace vectorlook {
Ref<Array> selectableStates() {
    return Array::of({Dynamic("up"), Dynamic("over"), Dynamic("down"), Dynamic("disabled"), Dynamic("upAndSelected"),
                      Dynamic("overAndSelected"), Dynamic("downAndSelected"), Dynamic("disabledAndSelected")});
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

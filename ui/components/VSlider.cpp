/*
 * Converts between thumb position and value on a vertical track whose y grows downwards.
 * pointToValue and updateSkinDisplayList are inverse mappings over the same travel, track height
 * less thumb height, so a change to one needs the same change in the other.
 */
#include "ui/components/VSlider.h"
#include "kit/display/InteractiveObject.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"

Dynamic VSlider::get_hostComponentKey() { return Dynamic(VSlider::staticClass()); }

double VSlider::pointToValue(double x, double y) {
    if (!thumb || !track) return 0;
    double range = get_maximum() - get_minimum();
    double thumbRange = track->get_layoutBoundsHeight() - thumb->get_layoutBoundsHeight();
    if (thumbRange == 0) return get_minimum();
    // With a track of 200, a thumb of 20 and values 0 to 100 the travel is 180, so y = 45 gives
    // 135 / 180 * 100 = 75.
    return get_minimum() + ((thumbRange - y) / thumbRange) * range;
}

void VSlider::updateSkinDisplayList() {
    if (!thumb || !track) return;
    double thumbHeight = thumb->get_layoutBoundsHeight();
    double thumbRange = track->get_layoutBoundsHeight() - thumbHeight;
    double range = get_maximum() - get_minimum();
    // The way back: 75 gives 180 - 0.75 * 180 = 45. An empty range puts the thumb at 0, the top.
    double trackPosition = range > 0 ? thumbRange - ((get_pendingValue() - get_minimum()) / range) * thumbRange : 0;
    Ref<Point> p = trackPointIn(thumb.get(), 0, trackPosition);
    thumb->setLayoutBoundsPosition(thumb->get_layoutBoundsX(), Utils::floatRound(p->y));
    if (InteractiveObject* highlight = shownHighlight()) {
        double y = trackPointIn(highlight, 0, trackPosition)->y;
        setHighlightSpan(highlight, true, Utils::floatRound(y + thumbHeight), Utils::floatRound(thumbRange - y));
    }
}

RT_REGISTER_CLASS(VSlider, "org.zavevuzo.kivUI.components.VSlider", SliderBase) {
    RT_METHOD(get_hostComponentKey);
    RT_METHOD(pointToValue);
    RT_METHOD(updateSkinDisplayList);
}

/*
 * Converts between slider values and thumb positions along the track. pointToValue turns a
 * position into a value, and updateSkinDisplayList applies the inverse to place the thumb and
 * stretch the highlight. Both measure the travel as the track width less the thumb width.
 */
#include "ui/components/HSlider.h"
#include "kit/display/InteractiveObject.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"

Dynamic HSlider::get_hostComponentKey() { return Dynamic(HSlider::staticClass()); }

double HSlider::pointToValue(double x, double y) {
    // Without both skin parts there is no travel to measure, so the answer is 0 whatever the
    // minimum.
    if (!thumb || !track) return 0;
    double thumbRange = track->get_layoutBoundsWidth() - thumb->get_layoutBoundsWidth();
    // A thumb as wide as the track has no travel, and the division below would be by zero.
    if (thumbRange == 0) return get_minimum();
    // With a track of 210, a thumb of 10 and values from 0 to 100, x = 50 gives 25. The result is
    // not clamped here: x = 250 gives 125.
    return get_minimum() + (x / thumbRange) * (get_maximum() - get_minimum());
}

void HSlider::updateSkinDisplayList() {
    if (!thumb || !track) return;
    double thumbRange = track->get_layoutBoundsWidth() - thumb->get_layoutBoundsWidth();
    double range = get_maximum() - get_minimum();
    // Uses the pending value, not the committed one. An empty range puts the thumb at the left end
    // instead of dividing by zero.
    double thumbPosition = range > 0 ? (get_pendingValue() - get_minimum()) / range * thumbRange : 0;
    Ref<Point> p = trackPointIn(thumb.get(), thumbPosition, 0);
    thumb->setLayoutBoundsPosition(Utils::floatRound(p->x), thumb->get_layoutBoundsY());
    if (InteractiveObject* highlight = shownHighlight()) {
        double x = trackPointIn(highlight, thumbPosition, 0)->x;
        // Subtracting the thumb position leads back to the track's left edge: with x = 62 and a
        // position of 50, the highlight starts at 12 and is 50 wide.
        setHighlightSpan(highlight, false, Utils::floatRound(x - thumbPosition), Utils::floatRound(thumbPosition));
    }
}

RT_REGISTER_CLASS(HSlider, "org.zavevuzo.kivUI.components.HSlider", SliderBase) {
    RT_METHOD(get_hostComponentKey);
    RT_METHOD(pointToValue);
    RT_METHOD(updateSkinDisplayList);
}

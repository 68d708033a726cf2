/*
 * Reuses the track skin's drawBar with other colours, so thumb and track share one shape.
 */
#include "ui/skins/vector/ProgressBarThumbSkin.h"
#include "runtime/ClassBuilder.h"
#include "ui/skins/vector/ProgressBarTrackSkin.h"

ProgressBarThumbSkin::ProgressBarThumbSkin() {
    set_minHeight(10);
    set_minWidth(5);
}

void ProgressBarThumbSkin::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    VectorSkin::updateDisplayList(unscaledWidth, unscaledHeight);
    // With 5 as the limit, a thumb 5 wide has no top line, while one 6 wide gets it from x = 1 to
    // 5.
    ProgressBarTrackSkin::drawBar(this, unscaledWidth, unscaledHeight, get_fillColors()->get(2).toInt(), 0x457CB2, 5);
}

RT_REGISTER_CLASS(ProgressBarThumbSkin, "org.zavevuzo.kivUI.skins.vector.ProgressBarThumbSkin", VectorSkin) {
    RT_METHOD(updateDisplayList);
}

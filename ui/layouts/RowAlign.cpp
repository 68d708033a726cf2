/*
 * Defines and registers the strings for spare height, which TileLayout::adjustForJustify matches
 * as literals when it stretches gaps or rows.
 */
#include "ui/layouts/RowAlign.h"
#include "runtime/ClassBuilder.h"

const String RowAlign::TOP = "top",
             RowAlign::JUSTIFY_USING_GAP = "justifyUsingGap",
             RowAlign::JUSTIFY_USING_HEIGHT = "justifyUsingHeight";

RT_REGISTER_CLASS(RowAlign, "org.zavevuzo.kivUI.layouts.RowAlign", Object) {
    b.staticConst("TOP", &RowAlign::TOP);
    b.staticConst("JUSTIFY_USING_GAP", &RowAlign::JUSTIFY_USING_GAP);
    b.staticConst("JUSTIFY_USING_HEIGHT", &RowAlign::JUSTIFY_USING_HEIGHT);
}

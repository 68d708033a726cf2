/*
 * Defines and registers the strings for spare width; TileLayout::adjustForJustify compares against
 * the same literals, so a changed value must change there too.
 */
#include "ui/layouts/ColumnAlign.h"
#include "runtime/ClassBuilder.h"

const String ColumnAlign::LEFT = "left",
             ColumnAlign::JUSTIFY_USING_GAP = "justifyUsingGap",
             ColumnAlign::JUSTIFY_USING_WIDTH = "justifyUsingWidth";

RT_REGISTER_CLASS(ColumnAlign, "org.zavevuzo.kivUI.layouts.ColumnAlign", Object) {
    b.staticConst("LEFT", &ColumnAlign::LEFT);
    b.staticConst("JUSTIFY_USING_GAP", &ColumnAlign::JUSTIFY_USING_GAP);
    b.staticConst("JUSTIFY_USING_WIDTH", &ColumnAlign::JUSTIFY_USING_WIDTH);
}

/*
 * Defines and registers the horizontal alignment strings. TileLayout::sizeAndPositionElement tests
 * for "right", "center" and "justify" as literals and leaves an element at the cell's left edge
 * for other values.
 */
#include "ui/layouts/HorizontalAlign.h"
#include "runtime/ClassBuilder.h"

const String HorizontalAlign::LEFT = "left",
             HorizontalAlign::CENTER = "center",
             HorizontalAlign::RIGHT = "right",
             HorizontalAlign::JUSTIFY = "justify",
             HorizontalAlign::CONTENT_JUSTIFY = "contentJustify";

RT_REGISTER_CLASS(HorizontalAlign, "org.zavevuzo.kivUI.layouts.HorizontalAlign", Object) {
    b.staticConst("LEFT", &HorizontalAlign::LEFT);
    b.staticConst("CENTER", &HorizontalAlign::CENTER);
    b.staticConst("RIGHT", &HorizontalAlign::RIGHT);
    b.staticConst("JUSTIFY", &HorizontalAlign::JUSTIFY);
    b.staticConst("CONTENT_JUSTIFY", &HorizontalAlign::CONTENT_JUSTIFY);
}

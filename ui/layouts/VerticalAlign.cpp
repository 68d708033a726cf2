/*
 * Defines the vertical alignment strings and registers each one with the runtime class under its
 * constant's name.
 */
#include "ui/layouts/VerticalAlign.h"
#include "runtime/ClassBuilder.h"

// Matched by value: TileLayout spells its default as a literal "justify", so a changed JUSTIFY
// would no longer equal it.
const String VerticalAlign::TOP = "top",
             VerticalAlign::MIDDLE = "middle",
             VerticalAlign::BOTTOM = "bottom",
             VerticalAlign::JUSTIFY = "justify",
             VerticalAlign::CONTENT_JUSTIFY = "contentJustify";

RT_REGISTER_CLASS(VerticalAlign, "org.zavevuzo.kivUI.layouts.VerticalAlign", Object) {
    b.staticConst("TOP", &VerticalAlign::TOP);
    b.staticConst("MIDDLE", &VerticalAlign::MIDDLE);
    b.staticConst("BOTTOM", &VerticalAlign::BOTTOM);
    b.staticConst("JUSTIFY", &VerticalAlign::JUSTIFY);
    b.staticConst("CONTENT_JUSTIFY", &VerticalAlign::CONTENT_JUSTIFY);
}

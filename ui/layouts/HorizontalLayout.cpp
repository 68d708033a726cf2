/*
 * Registers the row layout, handing the shared linear members their horizontal names.
 */
#include "ui/layouts/HorizontalLayout.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(HorizontalLayout, "org.zavevuzo.kivUI.layouts.HorizontalLayout", LayoutBase) {
    LinearLayoutBase::describeMembers(b.info(), "maxElementHeight", "getElementBoundsLeftOfScrollRect",
                    "getElementBoundsRightOfScrollRect");
}

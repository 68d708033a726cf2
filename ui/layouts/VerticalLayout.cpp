/*
 * Registers the vertical layout, passing the shared linear base the vertical names of its members.
 */
#include "ui/layouts/VerticalLayout.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_CLASS(VerticalLayout, "org.zavevuzo.kivUI.layouts.VerticalLayout", LayoutBase) {
    LinearLayoutBase::describeMembers(b.info(), "maxElementWidth", "getElementBoundsAboveScrollRect", "getElementBoundsBelowScrollRect");
}

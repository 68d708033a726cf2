/*
 * A single member list drives both halves of the interface: the class body expands it into pure
 * virtuals, and the registration passes it again for the by-name table. The event-dispatcher
 * members come first and are copied in through their own list rather than inherited, so an
 * implementer that also derives from a dispatcher must override them and forward to it. That list
 * passes a fourth item, the argument names, while the entries here pass three, so a macro given as
 * X has to accept both shapes. The visual, component and viewport interfaces build on this one.
 */
#pragma once
// What a layout may ask of an element: limits, constraints, percent sizes, preferred and
// layout-bounds geometry. Extends the kit's event-dispatcher interface.
#include "runtime/ClassInfo.h"
#include "ui/core/InterfaceTable.h"
#include "kit/events/EventDispatcher.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_LAYOUT_ELEMENT_MEMBERS(X)                                         \
    UI_EVENT_DISPATCHER_MEMBERS(X)                                           \
    X(double, set_maxWidth, (double value))                                  \
    X(double, get_maxWidth, ())                                              \
    X(double, get_preferredY, ())                                            \
    X(bool, set_includeInLayout, (bool value))                               \
    X(bool, get_includeInLayout, ())                                         \
    X(double, set_maxHeight, (double value))                                 \
    X(double, get_maxHeight, ())                                             \
    X(double, get_preferredX, ())                                            \
    X(double, set_left, (double value))                                      \
    X(double, get_left, ())                                                  \
    X(double, set_percentHeight, (double value))                             \
    X(double, get_percentHeight, ())                                         \
    X(double, set_top, (double value))                                       \
    X(double, get_top, ())                                                   \
    X(double, get_scaleY, () const)                                          \
    X(double, set_minHeight, (double value))                                 \
    X(double, get_minHeight, ())                                             \
    X(double, get_scaleX, () const)                                          \
    X(double, get_preferredHeight, ())                                       \
    X(double, set_percentWidth, (double value))                              \
    X(double, get_percentWidth, ())                                          \
    X(double, set_horizontalCenter, (double value))                          \
    X(double, get_horizontalCenter, ())                                      \
    X(double, set_right, (double value))                                     \
    X(double, get_right, ())                                                 \
    X(double, set_minWidth, (double value))                                  \
    X(double, get_minWidth, ())                                              \
    X(double, get_layoutBoundsWidth, ())                                     \
    X(double, get_layoutBoundsX, ())                                         \
    X(double, set_bottom, (double value))                                    \
    X(double, get_bottom, ())                                                \
    X(double, get_layoutBoundsY, ())                                         \
    X(double, get_layoutBoundsHeight, ())                                    \
    X(double, get_preferredWidth, ())                                        \
    X(double, set_verticalCenter, (double value))                            \
    X(double, get_verticalCenter, ())                                        \
    /* NaN for a dimension means its preferred size. */                      \
    X(void, setLayoutBoundsSize, (double layoutWidth, double layoutHeight))  \
    X(void, setLayoutBoundsPosition, (double x, double y))

// IVisualElement derives from this virtually, so a class that reaches it through several
// interfaces, such as IUIComponent and IViewport, still has one ILayoutElement part and answers
// each member once.
class ILayoutElement {
    // Overrides must match the const on get_scaleX and get_scaleY and its absence on the other
    // members; a mismatch leaves the pure virtual unanswered and the class abstract. An element
    // given setLayoutBoundsSize(NaN, 40) takes its preferred width and a height of 40.
    RT_INTERFACE_MEMBERS(UI_LAYOUT_ELEMENT_MEMBERS)
    virtual ~ILayoutElement() = default;
};


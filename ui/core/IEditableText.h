#pragma once
// Text that the user can edit: what the skinned text controls need of their text part
// (limits, allowed characters as a restrict pattern or null, password masking, size in
// characters and lines, scroll positions, selection).
#include "ui/text/IDisplayText.h"

// Declared once: the pure virtuals and the by-name table, in this order.
#define UI_EDITABLE_TEXT_MEMBERS(X)                           \
    X(int, get_selectionEndIndex, ())                         \
    X(int, set_maxChars, (int value))                         \
    X(int, get_maxChars, ())                                  \
    X(double, set_widthInChars, (double value))               \
    X(double, get_widthInChars, ())                           \
    X(bool, set_multiline, (bool value))                      \
    X(bool, get_multiline, ())                                \
    X(double, set_horizontalScrollPosition, (double value))   \
    X(double, get_horizontalScrollPosition, ())               \
    X(int, get_caretIndex, ())                                \
    X(double, set_verticalScrollPosition, (double value))     \
    X(double, get_verticalScrollPosition, ())                 \
    X(bool, set_displayAsPassword, (bool value))              \
    X(bool, get_displayAsPassword, ())                        \
    X(double, set_heightInLines, (double value))              \
    X(double, get_heightInLines, ())                          \
    X(unsigned, set_textColor, (unsigned value))              \
    X(unsigned, get_textColor, ())                            \
    X(Dynamic, set_restrict, (const Dynamic& value))          \
    X(Dynamic, get_restrict, ())                              \
    X(bool, set_selectable, (bool value))                     \
    X(bool, get_selectable, ())                               \
    X(bool, set_editable, (bool value))                       \
    X(bool, get_editable, ())                                 \
    X(int, get_selectionBeginIndex, ())                       \
    X(void, setSelection, (int beginIndex, int endIndex))     \
    X(void, selectAll, ())

class IEditableText : public virtual IDisplayText {
    RT_INTERFACE_MEMBERS(UI_EDITABLE_TEXT_MEMBERS)
};

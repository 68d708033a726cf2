#pragma once
// Horizontal alignment names of a paragraph.
#include "runtime/Dynamic.h"

class TextFormatAlign : public Object {
    RT_CLASS(TextFormatAlign)
public:
    static const String LEFT, CENTER, RIGHT, JUSTIFY, START, END;
};

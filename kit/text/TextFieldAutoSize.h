#pragma once
// How a text field sizes itself to its text, and which side stays put.
#include "runtime/Dynamic.h"

class TextFieldAutoSize : public Object {
    RT_CLASS(TextFieldAutoSize)
public:
    static const String NONE, LEFT, CENTER, RIGHT;
};

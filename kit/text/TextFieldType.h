#pragma once
// Whether the user can edit a text field.
#include "runtime/Dynamic.h"

class TextFieldType : public Object {
    RT_CLASS(TextFieldType)
public:
    static const String DYNAMIC, INPUT;
};

#pragma once
// What the start-up puts on the stage: Main, placed in the container it is given.
#include "src/Main.h"

class DocumentClass : public Main {
    RT_CLASS(DocumentClass)
public:
    explicit DocumentClass(DisplayObjectContainer* container = nullptr);
};

#pragma once
// An invisible layout element: it takes up room in a group through its explicit or
// percentage size and its constraints, measures 0 x 0 and draws nothing.
#include "ui/core/UIComponent.h"

class Spacer : public UIComponent {
    RT_CLASS(Spacer)
};

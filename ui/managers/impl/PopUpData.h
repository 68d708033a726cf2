#pragma once
// What the pop-up manager keeps of one managed pop-up.
#include "runtime/Dynamic.h"

class IVisualElement;

class PopUpData : public Object {
    RT_CLASS(PopUpData)
public:
    PopUpData(Ref<Object> popUp = nullptr, bool modal = false) : popUp(std::move(popUp)), modal(modal) {}

    // An IVisualElement object.
    Ref<Object> popUp;
    bool modal;

    IVisualElement* element() const;
};

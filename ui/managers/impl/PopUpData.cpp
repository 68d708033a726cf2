/*
 * Gives the stored pop-up object back as an IVisualElement, or null when it is not one, and
 * registers the record.
 */
#include "ui/managers/impl/PopUpData.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/IVisualElement.h"

IVisualElement* PopUpData::element() const { return dynamic_cast<IVisualElement*>(popUp.get()); }

RT_REGISTER_CLASS(PopUpData, "org.zavevuzo.kivUI.managers.impl.PopUpData", Object) {
    b.ctor<Ref<Object>, bool>({Dynamic(), Dynamic(false)});
    RT_FIELD(popUp);
    RT_FIELD(modal);
}

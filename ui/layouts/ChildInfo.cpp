/*
 * Gives the runtime access to the element as a plain object by casting between the two types.
 */
#include "ui/layouts/ChildInfo.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/ILayoutElement.h"

Object* ChildInfo::get_layoutElement() const { return dynamic_cast<Object*>(layoutElement); }
// An object that is no layout element is stored as null.
void ChildInfo::set_layoutElement(Object* value) { layoutElement = dynamic_cast<ILayoutElement*>(value); }

RT_REGISTER_CLASS(ChildInfo, "org.zavevuzo.kivUI.layouts.ChildInfo", Object) {
    RT_ACCESSORS(layoutElement);
    RT_FIELD(size);
    RT_FIELD(percent);
    RT_FIELD(min);
    RT_FIELD(max);
}

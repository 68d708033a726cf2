#include "ui/layouts/ChildInfo.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/ILayoutElement.h"

Object* ChildInfo::get_layoutElement() const { return dynamic_cast<Object*>(layoutElement); }
void ChildInfo::set_layoutElement(Object* value) { layoutElement = dynamic_cast<ILayoutElement*>(value); }

RT_REGISTER_CLASS(ChildInfo, "org.zavevuzo.kivUI.layouts.ChildInfo", Object) {
    using C = ChildInfo;
    b.property("layoutElement", &C::get_layoutElement, &C::set_layoutElement);
    b.field("size", &C::size);
    b.field("percent", &C::percent);
    b.field("min", &C::min);
    b.field("max", &C::max);
}

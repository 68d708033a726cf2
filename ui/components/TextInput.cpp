/*
 * Specialises the skinnable text base for one line of text. Whichever way the text element
 * arrives, from a skin or from createSkinParts, partAdded switches it to a single line without
 * scrolling.
 */
#include "ui/components/TextInput.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/EditableText.h"
#include "ui/core/IEditableText.h"
#include "ui/core/IViewport.h"

Dynamic TextInput::get_hostComponentKey() { return Dynamic(staticClass()); }

double TextInput::set_widthInChars(double value) {
    setWidthInChars(value);
    return value;
}

String TextInput::set_text(const String& value) {
    SkinnableTextBase::set_text(value);
    // Follows the base call, so listeners can read the new text.
    dispatchEvent(make<Event>("textChanged", false, false));
    return value;
}

void TextInput::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableTextBase::partAdded(partName, instance);
    Object* o = instance.asObject();
    // Other parts, and an instance that holds no object, are left to the base.
    if (!o || o != textDisplay.get()) return;
    if (auto* e = dynamic_cast<IEditableText*>(o)) e->set_multiline(false);
    // Tested separately from the editable interface, since an element may offer just one of the
    // two.
    if (auto* v = dynamic_cast<IViewport*>(o)) v->set_clipAndEnableScrolling(false);
}

void TextInput::createSkinParts() {
    auto t = make<EditableText>();
    t->set_widthInChars(10);
    // Must precede partAdded, which ignores an instance that is not textDisplay.
    textDisplay = t;
    UIComponent::addChild(t.get());
    partAdded("textDisplay", Dynamic(t.get()));
}

RT_REGISTER_CLASS(TextInput, "org.zavevuzo.kivUI.components.TextInput", SkinnableTextBase) {
    RT_GETTER(hostComponentKey);
    RT_ACCESSORS(widthInChars);
    RT_METHOD(set_text);
    RT_METHOD(partAdded);
    RT_METHOD(createSkinParts);
}

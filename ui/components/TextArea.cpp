/*
 * Specialises the skinnable text base for several lines of text inside an optional scroller.
 * Policy setters store a value and raise a flag; commitProperties hands the value over and clears
 * the flag. Since text element and scroller arrive through partAdded at times the setters cannot
 * know, the flags hold a policy until its receiver exists. Without a skin, createSkinParts
 * supplies a bare text element and no scroller.
 */
#include "ui/components/TextArea.h"
#include "runtime/ClassBuilder.h"
#include "ui/components/EditableText.h"
#include "ui/components/Scroller.h"
#include "ui/core/IEditableText.h"
#include "ui/core/SkinPartUtil.h"

Dynamic TextArea::get_hostComponentKey() { return Dynamic(staticClass()); }

double TextArea::set_widthInChars(double value) {
    setWidthInChars(value);
    return value;
}

double TextArea::set_heightInLines(double value) {
    setHeightInLines(value);
    return value;
}

String TextArea::set_horizontalScrollPolicy(const String& value) {
    // The flag is passed along with the field so that commitProperties can tell a waiting policy
    // from one already delivered.
    assign(_horizontalScrollPolicy, value, horizontalScrollPolicyChanged, Invalidate::Properties);
    return value;
}

String TextArea::set_verticalScrollPolicy(const String& value) {
    assign(_verticalScrollPolicy, value, verticalScrollPolicyChanged, Invalidate::Properties);
    return value;
}

String TextArea::set_text(const String& value) {
    SkinnableTextBase::set_text(value);
    // Sent after the base has taken the text, and on every call, also when the text is unchanged.
    dispatchEvent(make<Event>("textChanged", false, false));
    return value;
}

void TextArea::commitProperties() {
    SkinnableTextBase::commitProperties();
    // A policy waits until a scroller is there to take it.
    auto* s = dynamic_cast<Scroller*>(scroller.get());
    // Each policy has its own flag, so changing one does not write the other to the scroller
    // again.
    if (horizontalScrollPolicyChanged && s) {
        s->set_horizontalScrollPolicy(_horizontalScrollPolicy);
        horizontalScrollPolicyChanged = false;
    }
    if (verticalScrollPolicyChanged && s) {
        s->set_verticalScrollPolicy(_verticalScrollPolicy);
        verticalScrollPolicyChanged = false;
    }
}

void TextArea::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableTextBase::partAdded(partName, instance);
    Object* o = instance.asObject();
    if (!o) return;
    // Parts are recognised by identity with the fields, not by partName, so a field must be set
    // before its part is announced.
    if (o == textDisplay.get()) {
        if (auto* e = dynamic_cast<IEditableText*>(o)) e->set_multiline(true);
    } else if (o == scroller.get()) {
        // Both bars scroll the text by any amount, not by whole steps.
        auto* s = static_cast<Scroller*>(o);
        for (ScrollBarBase* bar : {static_cast<ScrollBarBase*>(s->horizontalScrollBar.get()),
                                   static_cast<ScrollBarBase*>(s->verticalScrollBar.get())})
            if (bar) bar->set_snapInterval(0);
        // A policy set before this scroller came reaches it in the next pass.
        if (horizontalScrollPolicyChanged || verticalScrollPolicyChanged) invalidateProperties();
    }
}

void TextArea::createSkinParts() {
    auto t = make<EditableText>();
    // The default size is 15 characters by 10 lines.
    t->set_widthInChars(15);
    t->set_heightInLines(10);
    // Assigned before partAdded, which compares the instance with this field; otherwise the
    // element would not be made multi-line.
    textDisplay = t;
    UIComponent::addChild(t.get());
    partAdded("textDisplay", Dynamic(t.get()));
}

RT_REGISTER_CLASS(TextArea, "org.zavevuzo.kivUI.components.TextArea", SkinnableTextBase) {
    RT_GETTER(hostComponentKey);
    RT_ACCESSORS(widthInChars);
    RT_ACCESSORS(heightInLines);
    RT_FIELD(horizontalScrollPolicyChanged);
    RT_PROP(horizontalScrollPolicy);
    RT_FIELD(verticalScrollPolicyChanged);
    RT_PROP(verticalScrollPolicy);
    RT_FIELD(scroller);
    RT_METHOD(set_text);
    RT_METHOD(commitProperties);
    RT_METHOD(partAdded);
    RT_METHOD(createSkinParts);
    SkinPartUtil::declareSkinParts(b.info(), {"scroller"});
}

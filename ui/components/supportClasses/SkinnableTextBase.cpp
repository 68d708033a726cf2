/*
 * Presents the text, selection, prompt and settings of an inner text element as the component's
 * own, whether or not that element exists yet. While it is missing, setters store values in
 * textDisplayProperties and getters read them; once it is there, calls go to the element and the
 * bag holds true marks for what was set. textDisplayAdded turns values into marks and
 * textDisplayRemoved turns marks back into values, so marked settings move on to the next element.
 * The element's input and change events are dispatched again from here, and prompt, text and focus
 * together choose the skin state.
 */
#include "ui/components/supportClasses/SkinnableTextBase.h"
#include "kit/text/CodePoints.h"
#include "kit/events/EventDispatcher.h"
#include "kit/events/FocusEvent.h"
#include "kit/display/Stage.h"
#include "kit/events/TextEvent.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Containers.h"
#include "ui/components/EditableText.h"
#include "ui/core/IEditableText.h"
#include "ui/core/IStateClient.h"
#include "ui/core/KivGlobals.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/text/IDisplayText.h"

namespace {

// Only null counts as unset; a stored false, 0 or empty string is a real setting and is applied.
bool present(const Dynamic& v) { return !v.isNull(); }

// NaN stands for a size that was never set.
double toFloat(const Dynamic& v) { return v.isNull() ? NAN : v.toNumber(); }

}  // namespace

SkinnableTextBase::SkinnableTextBase() : textDisplayProperties(make<DynamicObject>()) {
    set_focusEnabled(true);
    // Both handlers compare the event's target with this component to tell its own focus changes
    // from those of its children.
    addEventListener(FocusEvent::FOCUS_IN, bindMethod(this, &SkinnableTextBase::focusInHandler));
    addEventListener(FocusEvent::FOCUS_OUT, bindMethod(this, &SkinnableTextBase::focusOutHandler));
}

// Null when there is no text element or when it does not implement IEditableText. The cast is made
// anew on each call, so the answer follows textDisplay when the skin changes.
IEditableText* SkinnableTextBase::element() const { return dynamic_cast<IEditableText*>(textDisplay.get()); }

// What comes back is a value before the element is attached but a true mark afterwards, so the
// getters ask the element first and come here only without one.
Dynamic SkinnableTextBase::pending(const char* key) { return textDisplayProperties->getField(key); }

template <class Apply>
void SkinnableTextBase::setThrough(const char* key, const Dynamic& value, Apply apply) {
    // With an element the key is marked rather than stored, which leaves the element as the one
    // holder of the value. For example, set_maxChars(20) stores 20 while there is no element; once
    // there is one, it sets 20 on the element and stores true.
    if (IEditableText* e = element()) {
        apply(e);
        textDisplayProperties->setField(key, Dynamic(true));
    } else {
        textDisplayProperties->setField(key, value);
    }
    invalidateProperties();
}

// ---- Prompt and focus ----

Dynamic SkinnableTextBase::set_prompt(const Dynamic& value) {
    // The separate null test makes a switch between null and a value that is loosely equal to it
    // count as a change.
    if (Dynamic::looseEquals(value, _prompt) && value.isNull() == _prompt.isNull()) return value;
    _prompt = value;
    if (auto* p = dynamic_cast<IDisplayText*>(promptDisplay.get())) p->set_text(value.isNull() ? String() : value.toString());
    invalidateProperties();
    // Whether a prompt exists is part of the choice in getCurrentSkinState.
    invalidateSkinState();
    return value;
}

void SkinnableTextBase::focusInHandler(Event* event) {
    // Focus given to the component itself is handed on to the text element, and the skin state is
    // left alone for now. Focus arriving at another target, such as that element, takes the path
    // below and refreshes the state.
    if (event && event->target.get() == static_cast<Object*>(this)) {
        setFocus();
        return;
    }
    invalidateSkinState();
}

void SkinnableTextBase::focusOutHandler(Event* event) {
    // The component's own loss of focus is ignored, as it also happens when focusInHandler passes
    // the focus inwards. A null event does nothing here, whereas focusInHandler refreshes the
    // state for it.
    if (event && event->target.get() != static_cast<Object*>(this)) invalidateSkinState();
}

void SkinnableTextBase::setFocus() {
    // Without a text element that can take focus, the component keeps the focus through its base
    // class.
    if (auto* c = dynamic_cast<IUIComponent*>(textDisplay.get())) c->setFocus();
    else SkinnableComponent::setFocus();
}

// ---- The element's settings ----

double SkinnableTextBase::get_maxWidth() {
    // The maximum width belongs to ILayoutElement, not to IEditableText, so this pair makes its
    // own cast instead of going through setThrough.
    if (auto* l = dynamic_cast<ILayoutElement*>(textDisplay.get())) return l->get_maxWidth();
    Dynamic v = pending("maxWidth");
    // A width that was never set falls back to the component's own limit.
    return present(v) ? v.toNumber() : SkinnableComponent::get_maxWidth();
}

double SkinnableTextBase::set_maxWidth(double value) {
    if (auto* l = dynamic_cast<ILayoutElement*>(textDisplay.get())) {
        l->set_maxWidth(value);
        textDisplayProperties->setField("maxWidth", Dynamic(true));
    } else {
        textDisplayProperties->setField("maxWidth", Dynamic(value));
    }
    invalidateProperties();
    return value;
}

unsigned SkinnableTextBase::get_textColor() {
    if (IEditableText* e = element()) return e->get_textColor();
    return unsigned(pending("textColor").toNumber());
}

unsigned SkinnableTextBase::set_textColor(unsigned value) {
    setThrough("textColor", Dynamic(double(value)), [&](IEditableText* e) { e->set_textColor(value); });
    return value;
}

bool SkinnableTextBase::get_displayAsPassword() {
    if (IEditableText* e = element()) return e->get_displayAsPassword();
    return pending("displayAsPassword").toBool();
}

bool SkinnableTextBase::set_displayAsPassword(bool value) {
    setThrough("displayAsPassword", Dynamic(value), [&](IEditableText* e) { e->set_displayAsPassword(value); });
    return value;
}

bool SkinnableTextBase::get_editable() {
    if (IEditableText* e = element()) return e->get_editable();
    Dynamic v = pending("editable");
    // Text is editable until someone sets otherwise; selectable has the same default.
    return present(v) ? v.toBool() : true;
}

bool SkinnableTextBase::set_editable(bool value) {
    setThrough("editable", Dynamic(value), [&](IEditableText* e) { e->set_editable(value); });
    return value;
}

int SkinnableTextBase::get_maxChars() {
    if (IEditableText* e = element()) return e->get_maxChars();
    return pending("maxChars").toInt();
}

int SkinnableTextBase::set_maxChars(int value) {
    setThrough("maxChars", Dynamic(value), [&](IEditableText* e) { e->set_maxChars(value); });
    return value;
}

Dynamic SkinnableTextBase::get_restrict() {
    if (IEditableText* e = element()) return e->get_restrict();
    Dynamic v = pending("restrict");
    // Null is kept apart from an empty string, so a caller can tell "no restriction was set" from
    // a restriction that is empty.
    return present(v) ? Dynamic(v.toString()) : Dynamic();
}

Dynamic SkinnableTextBase::set_restrict(const Dynamic& value) {
    setThrough("restrict", value, [&](IEditableText* e) { e->set_restrict(value); });
    return value;
}

bool SkinnableTextBase::get_selectable() {
    if (IEditableText* e = element()) return e->get_selectable();
    Dynamic v = pending("selectable");
    return present(v) ? v.toBool() : true;
}

bool SkinnableTextBase::set_selectable(bool value) {
    setThrough("selectable", Dynamic(value), [&](IEditableText* e) { e->set_selectable(value); });
    return value;
}

int SkinnableTextBase::get_selectionBeginIndex() {
    if (IEditableText* e = element()) return e->get_selectionBeginIndex();
    Dynamic v = pending("selectionBeginIndex");
    // -1 tells that no selection was stored, as opposed to a stored index of 0.
    return present(v) ? v.toInt() : -1;
}

int SkinnableTextBase::get_selectionEndIndex() {
    if (IEditableText* e = element()) return e->get_selectionEndIndex();
    Dynamic v = pending("selectionEndIndex");
    return present(v) ? v.toInt() : -1;
}

int SkinnableTextBase::get_caretIndex() {
    if (IEditableText* e = element()) return e->get_caretIndex();
    // The caret is not stored, so there is nothing to report before an element exists.
    return 0;
}

void SkinnableTextBase::setSelection(int beginIndex, int endIndex) {
    // A selection made on a live element leaves no mark, so textDisplayRemoved does not carry it
    // to the next element. Only a selection stored without an element is applied later, by
    // textDisplayAdded.
    if (IEditableText* e = element()) {
        e->setSelection(beginIndex, endIndex);
        return;
    }
    textDisplayProperties->setField("selectionBeginIndex", Dynamic(beginIndex));
    textDisplayProperties->setField("selectionEndIndex", Dynamic(endIndex));
}

void SkinnableTextBase::selectAll() {
    if (IEditableText* e = element()) {
        e->selectAll();
        return;
    }
    Dynamic text = pending("text");
    // Without stored text the stored selection stays as it was.
    if (!present(text)) return;
    // The whole text, counted in characters as the element counts them.
    setSelection(0, int(CodePoints::decode(text.toString()).size()));
}

String SkinnableTextBase::get_text() {
    // Text needs only IDisplayText, so it also works with an element that shows text but is not an
    // IEditableText.
    if (auto* d = dynamic_cast<IDisplayText*>(textDisplay.get())) return d->get_text();
    Dynamic v = pending("text");
    return present(v) ? v.toString() : String();
}

String SkinnableTextBase::set_text(const String& value) {
    if (auto* d = dynamic_cast<IDisplayText*>(textDisplay.get())) {
        d->set_text(value);
        textDisplayProperties->setField("text", Dynamic(true));
    } else {
        textDisplayProperties->setField("text", Dynamic(value));
        // New text resets the stored selection to 0, 0. A caller that wants a selection in the new
        // text has to set it after the text: setSelection(2, 5) followed by set_text ends at 0, 0.
        textDisplayProperties->setField("selectionBeginIndex", Dynamic(0));
        textDisplayProperties->setField("selectionEndIndex", Dynamic(0));
    }
    invalidateProperties();
    // Empty and non-empty text can lead to different skin states when there is a prompt.
    invalidateSkinState();
    return value;
}

double SkinnableTextBase::getWidthInChars() {
    if (textDisplay) {
        auto* t = dynamic_cast<EditableText*>(textDisplay.get());
        // The width in characters is known to EditableText alone; another kind of text element
        // gives NaN, the same answer as an unset value.
        return t ? t->get_widthInChars() : NAN;
    }
    return toFloat(pending("widthInChars"));
}

void SkinnableTextBase::setWidthInChars(double value) {
    if (textDisplay) {
        if (auto* t = dynamic_cast<EditableText*>(textDisplay.get())) t->set_widthInChars(value);
        textDisplayProperties->setField("widthInChars", Dynamic(true));
    } else {
        textDisplayProperties->setField("widthInChars", Dynamic(value));
    }
    invalidateProperties();
}

double SkinnableTextBase::getHeightInLines() {
    if (textDisplay) {
        auto* t = dynamic_cast<EditableText*>(textDisplay.get());
        // NaN for an element that is not an EditableText, as with the width in characters.
        return t ? t->get_heightInLines() : NAN;
    }
    return toFloat(pending("heightInLines"));
}

void SkinnableTextBase::setHeightInLines(double value) {
    if (textDisplay) {
        if (auto* t = dynamic_cast<EditableText*>(textDisplay.get())) t->set_heightInLines(value);
        textDisplayProperties->setField("heightInLines", Dynamic(true));
    } else {
        textDisplayProperties->setField("heightInLines", Dynamic(value));
    }
    invalidateProperties();
}

bool SkinnableTextBase::set_enabled(bool value) {
    SkinnableComponent::set_enabled(value);
    // Keeps a present element in step; textDisplayAdded does the same for one that arrives while
    // the component is disabled.
    if (auto* c = dynamic_cast<IUIComponent*>(textDisplay.get())) c->set_enabled(value);
    return value;
}

// ---- Skin ----

String SkinnableTextBase::getCurrentSkinState() {
    Stage* stage = KivGlobals::get_stage();
    // Without a stage nothing has focus, so the prompt may show.
    DisplayObject* focus = stage ? stage->get_focus() : nullptr;
    auto* client = dynamic_cast<IStateClient*>(get_skinObject().asObject());
    bool focusInside = focus && (focus == this || contains(focus));
    // The prompt state needs a non-empty prompt, a skin with states, no focus on or inside the
    // component, and empty text. A prompt of "Name" thus disappears as soon as the field is
    // focused, before anything is typed.
    if (!_prompt.isNull() && !_prompt.toString().empty() && client && !focusInside && get_text().empty()) {
        // A skin that lacks the matching prompt state falls through to the base class's choice, so
        // prompt states are optional for a skin.
        if (get_enabled() && client->hasState("normalWithPrompt")) return "normalWithPrompt";
        if (!get_enabled() && client->hasState("disabledWithPrompt")) return "disabledWithPrompt";
    }
    return SkinnableComponent::getCurrentSkinState();
}

void SkinnableTextBase::partAdded(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partAdded(partName, instance);
    Object* o = instance.asObject();
    // Parts are recognised by identity with the fields, not by partName, so the field must already
    // hold the instance when this is called.
    if (o && o == textDisplay.get()) {
        // The stored settings are applied before the listeners are attached, so events that the
        // element dispatches while being set up do not reach the handlers below.
        textDisplayAdded();
        if (auto* d = dynamic_cast<EventDispatcher*>(o)) {
            d->addEventListener(TextEvent::TEXT_INPUT, bindMethod(this, &SkinnableTextBase::textDisplay_changingHandler));
            d->addEventListener(Event::CHANGE, bindMethod(this, &SkinnableTextBase::textDisplay_changeHandler));
        }
    } else if (o && o == promptDisplay.get()) {
        // Fills in a prompt that was set before its display existed; later changes are written by
        // set_prompt.
        if (auto* p = dynamic_cast<IDisplayText*>(o)) p->set_text(_prompt.isNull() ? String() : _prompt.toString());
    }
}

void SkinnableTextBase::partRemoved(const String& partName, const Dynamic& instance) {
    SkinnableComponent::partRemoved(partName, instance);
    Object* o = instance.asObject();
    if (o && o == textDisplay.get()) {
        // The settings are read back while textDisplay still points to the departing element.
        textDisplayRemoved();
        if (auto* d = dynamic_cast<EventDispatcher*>(o)) {
            // These two removals mirror the listeners added in partAdded; a listener added there
            // needs its counterpart here, or the old element would go on reporting to this
            // component.
            d->removeEventListener(TextEvent::TEXT_INPUT, bindMethod(this, &SkinnableTextBase::textDisplay_changingHandler));
            d->removeEventListener(Event::CHANGE, bindMethod(this, &SkinnableTextBase::textDisplay_changeHandler));
        }
    }
}

void SkinnableTextBase::removeSkinParts() {
    if (!textDisplay) return;
    // Has to run before the field is cleared, because partRemoved compares the instance with
    // textDisplay and reads the settings from it.
    partRemoved("textDisplay", Dynamic(textDisplay.get()));
    // The qualified call goes straight to UIComponent's version and bypasses overrides in the
    // classes between.
    if (auto* d = dynamic_cast<DisplayObject*>(textDisplay.get())) UIComponent::removeChild(d);
    textDisplay = nullptr;
}

void SkinnableTextBase::textDisplayAdded() {
    // Marks are gathered in a separate object because pending still has to read the stored values
    // until all of them are applied.
    auto marks = make<DynamicObject>();
    IEditableText* e = element();
    auto* et = dynamic_cast<EditableText*>(textDisplay.get());
    auto* layout = dynamic_cast<ILayoutElement*>(textDisplay.get());
    auto* shown = dynamic_cast<IDisplayText*>(textDisplay.get());
    auto take = [&](const char* key, auto apply) {
        Dynamic v = pending(key);
        // An unset key leaves the element's own default untouched and gets no mark.
        if (!present(v)) return;
        // The callbacks return false when the element lacks the needed interface, and then no mark
        // is made. Their comma expression turns a setter call into true.
        if (apply(v)) marks->setField(key, Dynamic(true));
    };
    // The text after its limits and editability, the selection after the text.
    take("displayAsPassword", [&](const Dynamic& v) { return e && (e->set_displayAsPassword(v.toBool()), true); });
    take("textColor", [&](const Dynamic& v) { return e && (e->set_textColor(unsigned(v.toNumber())), true); });
    take("editable", [&](const Dynamic& v) { return e && (e->set_editable(v.toBool()), true); });
    take("maxChars", [&](const Dynamic& v) { return e && (e->set_maxChars(v.toInt()), true); });
    take("maxHeight", [&](const Dynamic& v) { return layout && (layout->set_maxHeight(v.toNumber()), true); });
    take("maxWidth", [&](const Dynamic& v) { return layout && (layout->set_maxWidth(v.toNumber()), true); });
    take("restrict", [&](const Dynamic& v) { return e && (e->set_restrict(Dynamic(v.toString())), true); });
    take("selectable", [&](const Dynamic& v) { return e && (e->set_selectable(v.toBool()), true); });
    take("text", [&](const Dynamic& v) { return shown && (shown->set_text(v.toString()), true); });
    Dynamic begin = pending("selectionBeginIndex");
    // Handled apart from take because one call needs both indices and no mark is wanted. A missing
    // end index counts as 0.
    if (present(begin) && e) {
        Dynamic end = pending("selectionEndIndex");
        e->setSelection(begin.toInt(), present(end) ? end.toInt() : 0);
    }
    take("widthInChars", [&](const Dynamic& v) { return et && (et->set_widthInChars(v.toNumber()), true); });
    take("heightInLines", [&](const Dynamic& v) { return et && (et->set_heightInLines(v.toNumber()), true); });
    // From here on the bag holds marks alone, and the stored values now live in the element.
    textDisplayProperties = marks;
    // Only the disabled state is passed on; an enabled component leaves the element's own flag as
    // it is.
    if (!get_enabled())
        if (auto* c = dynamic_cast<IUIComponent*>(textDisplay.get())) c->set_enabled(false);
}

void SkinnableTextBase::textDisplayRemoved() {
    // Gathered apart from the bag, since back has to look up the marks in it until the last value
    // is read.
    auto values = make<DynamicObject>();
    IEditableText* e = element();
    auto* et = dynamic_cast<EditableText*>(textDisplay.get());
    auto* layout = dynamic_cast<ILayoutElement*>(textDisplay.get());
    auto* shown = dynamic_cast<IDisplayText*>(textDisplay.get());
    auto back = [&](const char* key, auto read) {
        // Settings that were never made through this component are skipped, so the next element
        // keeps its own defaults for them.
        if (!pending(key).toBool()) return;
        // Reads the element's present value, not the one first set: if maxChars was set to 20 here
        // and then to 30 on the element itself, 30 is what the next element receives.
        Dynamic v = read();
        values->setField(key, v);
    };
    if (e) {
        back("displayAsPassword", [&] { return Dynamic(e->get_displayAsPassword()); });
        back("textColor", [&] { return Dynamic(double(e->get_textColor())); });
        back("editable", [&] { return Dynamic(e->get_editable()); });
        back("maxChars", [&] { return Dynamic(e->get_maxChars()); });
    }
    if (layout) {
        back("maxHeight", [&] { return Dynamic(layout->get_maxHeight()); });
        back("maxWidth", [&] { return Dynamic(layout->get_maxWidth()); });
    }
    if (e) {
        back("restrict", [&] { return e->get_restrict(); });
        back("selectable", [&] { return Dynamic(e->get_selectable()); });
    }
    if (shown) back("text", [&] { return Dynamic(shown->get_text()); });
    if (et) {
        back("heightInLines", [&] { return Dynamic(et->get_heightInLines()); });
        back("widthInChars", [&] { return Dynamic(et->get_widthInChars()); });
    }
    // The marks are now values again, ready for the getters and for the next textDisplayAdded.
    textDisplayProperties = values;
}

void SkinnableTextBase::textDisplay_changeHandler(Event* event) {
    invalidateDisplayList();
    // The same event object is dispatched again from this component. A null event still
    // invalidates the display list.
    if (event) dispatchEvent(Ref<Event>(event));
}

void SkinnableTextBase::textDisplay_changingHandler(Event* event) {
    if (!event) return;
    // Listeners of this component get a copy, and their verdict is carried back: preventing the
    // copy prevents the original, which lets them reject input before the element takes it. The
    // check therefore has to follow the dispatch.
    Ref<Event> copy = event->clone();
    dispatchEvent(copy);
    if (copy->isDefaultPrevented()) event->preventDefault();
}

RT_REGISTER_CLASS(SkinnableTextBase, "org.zavevuzo.kivUI.components.supportClasses.SkinnableTextBase",
                  SkinnableComponent) {
    RT_METHOD(focusInHandler);
    RT_METHOD(focusOutHandler);
    RT_FIELD(textDisplay);
    RT_FIELD(textDisplayProperties);
    RT_FIELD(promptDisplay);
    RT_PROP(prompt);
    RT_ACCESSORS(maxWidth);
    RT_ACCESSORS(textColor);
    RT_ACCESSORS(displayAsPassword);
    RT_ACCESSORS(editable);
    RT_ACCESSORS(maxChars);
    RT_ACCESSORS(restrict);
    RT_ACCESSORS(selectable);
    RT_GETTER(selectionBeginIndex);
    RT_GETTER(selectionEndIndex);
    RT_GETTER(caretIndex);
    RT_METHOD(setSelection);
    RT_METHOD(selectAll);
    RT_ACCESSORS(text);
    RT_METHOD(getWidthInChars);
    RT_METHOD(setWidthInChars);
    RT_METHOD(getHeightInLines);
    RT_METHOD(setHeightInLines);
    RT_METHOD(set_enabled);
    RT_METHOD(getCurrentSkinState);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(setFocus);
    RT_METHOD(createTextDisplay);
    RT_METHOD(removeSkinParts);
    RT_METHOD(textDisplayAdded);
    RT_METHOD(textDisplayRemoved);
    RT_METHOD(textDisplay_changeHandler);
    RT_METHOD(textDisplay_changingHandler);
    // These names match the part fields registered above, the ones partAdded compares new
    // instances with.
    SkinPartUtil::declareSkinParts(b.info(), {"textDisplay", "promptDisplay"});
}

/*
 * Extends the kit's text field with two ways to change it: ordinary methods that announce an event
 * afterwards, and DOLLAR_ operations that make the same kind of change silently for an owner that
 * must not hear its own updates. The counter _kitEditing keeps replaceText quiet while it runs
 * inside a larger operation, so one edit is not announced twice. Heights leave out the leading,
 * which is added back before they reach the kit. The first field constructed looks up a translator
 * that the class then shares, and two quick presses select the whole text.
 */
#include "ui/text/UITextField.h"
#include <cmath>
#include "kit/events/MouseEvent.h"
#include "kit/display/Stage.h"
#include "kit/utils/TimerQueue.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utf8StringOperation.h"
#include "ui/core/ITranslator.h"
#include "ui/core/Injector.h"
#include "ui/core/StaticReset.h"

bool UITextField::isFirstTextFiled = true;
Ref<Object> UITextField::translator;
UI_STATIC_RESET(UITextField::isFirstTextFiled, UITextField::translator);

namespace {
// Exact comparison of two floats; NaN on either side differs.
bool differs(double a, double b) { return !(a == b); }

// Counts a nested section (kit editing, composed operations) for replaceText.
struct Depth {
    explicit Depth(int& d) : _d(d) { ++_d; }
    // Runs on an exception too, so a throwing kit call cannot leave replaceText silent for good.
    ~Depth() { --_d; }

private:
    int& _d;
};
}  // namespace

UITextField::UITextField() {
    leading = 0;
    set_tabEnabled(false);
    if (isFirstTextFiled) {
        // Cleared before the lookup, so a failed one is not repeated by the next field.
        isFirstTextFiled = false;
        try {
            Dynamic t = Injector::getInstance(Dynamic(ITranslator::staticClass()));
            if (t.isObject()) translator = Ref<Object>(t.asObject());
        } catch (...) {
            // No translator mapped: texts show as given.
        }
    }
    _doubleFlag = 0;
    addEventListener(MouseEvent::MOUSE_DOWN, bindMethod(this, &UITextField::onMouseDoubleClick));
}

// A null translator gives the text back unchanged. An object that does not implement ITranslator
// natively is called by method name instead.
String UITextField::translateWith(Object* t, const String& value) {
    if (!t) return value;
    if (auto* tr = dynamic_cast<ITranslator*>(t)) return tr->translate(value);
    return t->callMethod("translate", {Dynamic(value)}).toString();
}

void UITextField::announce(const char* type) { dispatchEvent(make<Event>(type, false, false)); }

// ---- Double press ----

void UITextField::resetCountingDoubleFlag() {
    // Only a lone first press expires; a selection under way (2) is left to setSelectionAll.
    if (_doubleFlag == 1) _doubleFlag = 0;
}

// Counts presses itself: 0 is idle, 1 waits for a second press, 2 is selecting. From idle, presses
// at 0 and 300 ms select the whole text; with presses at 0 and 600 ms the timer has reset the
// count at 500, so the second counts as a first.
void UITextField::onMouseDoubleClick(Event*) {
    if (_doubleFlag == 0) {
        _doubleFlag = 1;
        // The timer must not keep a field alive that its owner has dropped.
        setTimeout(bindMethod(this, &UITextField::resetCountingDoubleFlag), 500);
    } else if (_doubleFlag == 1) {
        _doubleFlag = 2;
        // The kit's handler began a drag selection with this press; it would replace ours.
        if (Stage* stage = get_stage()) {
            stage->removeEventListener(MouseEvent::MOUSE_MOVE, bindMethod(this, &TextField::stage_onMouseMove));
            stage->removeEventListener(MouseEvent::MOUSE_UP, bindMethod(this, &TextField::stage_onMouseUp));
        }
        setSelectionAll();
    }
}

void UITextField::setSelectionAll() {
    int n = Utf8StringOperation::stringLength(get_text());
    if (n > 0) setSelection(0, n);
    // Reset even for empty text, so the next press starts a new count.
    _doubleFlag = 0;
}

// ---- Size ----

void UITextField::set_width(double value) {
    double old = TextField::get_width();
    TextField::set_width(value);
    if (differs(old, value)) announce("widthChanged");
}

double UITextField::get_height() { return TextField::get_height() - leading; }

// Callers see the height without leading. With a leading of 2, set_height(22) gives the kit 24 and
// get_height returns 22 again, so old and new are compared on the same basis.
void UITextField::set_height(double value) {
    double old = get_height();
    TextField::set_height(value + leading);
    if (differs(old, value)) announce("heightChanged");
}

// A kit text height of 14 with a leading of 2 reads as 14 + 4 - 2 = 16, and a kit width of 40
// reads as 45.
double UITextField::get_textHeight() { return TextField::get_textHeight() + 4 - leading; }
double UITextField::get_textWidth() { return TextField::get_textWidth() + 5; }

// ---- Text and formats ----

void UITextField::set_text(const String& value) {
    bool changed = get_text() != value;
    TextField::set_text(translator ? translateWith(translator.get(), value) : value);
    if (changed) announce("textChanged");
}

void UITextField::set_htmlText(const String& value) {
    bool changed = get_htmlText() != value;
    TextField::set_htmlText(value);
    if (changed) announce("textChanged");
}

void UITextField::setTextFormat(TextFormat* format, int beginIndex, int endIndex) {
    TextField::setTextFormat(format, beginIndex, endIndex);
    // Sent without comparing formats, so applying an equal format is announced as well.
    announce("textFormatChanged");
}

void UITextField::insertXMLText(int beginIndex, int endIndex, const String& richText, bool pasting) {
    TextField::insertXMLText(beginIndex, endIndex, richText, pasting);
    announce("textChanged");
}

void UITextField::appendText(const String& text) {
    {
        // Silences replaceText should the kit route the append through it. The block ends before
        // the announcement, so a listener that calls replaceText in response is not silenced by
        // this guard.
        Depth d(_kitEditing);
        TextField::appendText(text);
    }
    announce("textChanged");
}

void UITextField::replaceSelectedText(const String& value) {
    {
        Depth d(_kitEditing);
        TextField::replaceSelectedText(value);
    }
    announce("textChanged");
}

void UITextField::replaceText(int beginIndex, int endIndex, const String& newText) {
    TextField::replaceText(beginIndex, endIndex, newText);
    // Inside a counted section the enclosing operation decides whether to announce.
    if (_kitEditing == 0) announce("textChanged");
}

// ---- Raw operations ----

double UITextField::set_DOLLAR_width(double value) {
    // An equal width is not passed on, which spares the kit a needless resize.
    if (differs(TextField::get_width(), value)) TextField::set_width(value);
    return value;
}

double UITextField::set_DOLLAR_height(double value) {
    // Compared without leading but stored with it; leaving the leading out of the stored value
    // would shrink the field by that amount.
    if (differs(get_height(), value)) TextField::set_height(value + leading);
    return value;
}

String UITextField::set_DOLLAR_htmlText(const String& value) {
    TextField::set_htmlText(value);
    return value;
}

// Bypasses the translator as well as the event, so the text arrives exactly as given.
String UITextField::set_DOLLAR_text(const String& value) {
    TextField::set_text(value);
    return value;
}

void UITextField::DOLLAR_setTextFormat(TextFormat* format, int beginIndex, int endIndex) {
    TextField::setTextFormat(format, beginIndex, endIndex);
}

void UITextField::DOLLAR_insertXMLText(int beginIndex, int endIndex, const String& richText, bool pasting) {
    TextField::insertXMLText(beginIndex, endIndex, richText, pasting);
}

void UITextField::DOLLAR_replaceText(int beginIndex, int endIndex, const String& newText) {
    TextField::replaceText(beginIndex, endIndex, newText);
}

void UITextField::DOLLAR_appendText(const String& newText) {
    // Appending is a replacement of the empty range at the end: for "abc" n is 3 and the range is
    // 3 to 3. The qualified call skips the announcing override.
    int n = Utf8StringOperation::stringLength(get_text());
    TextField::replaceText(n, n, newText);
}

void UITextField::DOLLAR_replaceSelectedText(const String& value) {
    // The qualified call alone is not enough for silence, since the kit may reach the virtual
    // replaceText from inside; the counter covers that path.
    Depth d(_kitEditing);
    TextField::replaceSelectedText(value);
}

// ---- Kit editing ----

void UITextField::nativeKeyAction(KeyboardEvent* event) {
    // Key edits are kept from announcing through replaceText; TextBase has textFieldTyped for
    // taking in typed text.
    Depth d(_kitEditing);
    TextField::nativeKeyAction(event);
}

void UITextField::nativeTextInput(const String& text) {
    Depth d(_kitEditing);
    TextField::nativeTextInput(text);
}

// Write-only properties read as null.
static Dynamic writeOnly(UITextField*) { return Dynamic(); }

// The values in braces stand in for trailing arguments that a by-name caller leaves out, such as
// -1 and -1 for the range of a format.
RT_REGISTER_CLASS(UITextField, "org.zavevuzo.kivUI.core.UITextField", TextField) {
    using C = UITextField;
    RT_FIELD(_doubleFlag);
    RT_METHOD(resetCountingDoubleFlag);
    RT_METHOD(onMouseDoubleClick);
    RT_METHOD(setSelectionAll);
    RT_METHOD(set_width);
    RT_METHOD(get_height);
    RT_METHOD(set_height);
    RT_METHOD(setTextFormat, {Dynamic(-1), Dynamic(-1)});
    RT_METHOD(set_text);
    RT_METHOD(set_htmlText);
    RT_METHOD(insertXMLText, {Dynamic(false)});
    RT_METHOD(appendText);
    RT_METHOD(replaceSelectedText);
    RT_METHOD(replaceText);
    RT_FIELD(leading);
    RT_METHOD(get_textHeight);
    RT_METHOD(get_textWidth);
    RT_METHOD(set_DOLLAR_width);
    RT_METHOD(set_DOLLAR_height);
    RT_METHOD(set_DOLLAR_htmlText);
    RT_METHOD(set_DOLLAR_text);
    RT_METHOD(DOLLAR_setTextFormat, {Dynamic(-1), Dynamic(-1)});
    RT_METHOD(DOLLAR_insertXMLText, {Dynamic(false)});
    RT_METHOD(DOLLAR_replaceText);
    RT_METHOD(DOLLAR_appendText);
    RT_METHOD(DOLLAR_replaceSelectedText);
    // Write-only properties; the width, height and text properties of the kit field
    // resolve to the overrides above through its own registration.
    auto writeOnlyProperty = [&](const char* name, auto setter) {
        MemberInfo m;
        m.kind = MemberInfo::Kind::Property;
        m.name = name;
        m.getter = [](Object* o) { return writeOnly(static_cast<C*>(o)); };
        m.setter = setter;
        b.info()->addMember(std::move(m));
    };
    // The setters take untyped values, so sizes are converted to numbers and texts to String
    // before the raw operation runs.
    writeOnlyProperty("DOLLAR_width", [](Object* o, const Dynamic& v) { static_cast<C*>(o)->set_DOLLAR_width(v.toNumber()); });
    writeOnlyProperty("DOLLAR_height", [](Object* o, const Dynamic& v) { static_cast<C*>(o)->set_DOLLAR_height(v.toNumber()); });
    writeOnlyProperty("DOLLAR_text", [](Object* o, const Dynamic& v) { static_cast<C*>(o)->set_DOLLAR_text(fromDynamic<String>(v)); });
    writeOnlyProperty("DOLLAR_htmlText", [](Object* o, const Dynamic& v) { static_cast<C*>(o)->set_DOLLAR_htmlText(fromDynamic<String>(v)); });
    b.staticField("isFirstTextFiled", &C::isFirstTextFiled);
    b.staticField("translator", &C::translator);
}

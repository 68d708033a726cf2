/*
 * Builds a message box, fills it, pops it up and reports how it was closed. The setters keep their
 * value in a field and pass it to the skin part if there is one; partAdded passes the kept values
 * on when a part arrives later, so either order works. show relies on this by setting the texts
 * before the box is popped up. Clicks lead to onClose or closeButton_clickHandler, which take the
 * box down first and then call closeHandler.
 */
#include "ui/components/Alert.h"
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "compat/avatar/Utils.h"
#include "ui/core/Injector.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/CloseEvent.h"
#include "ui/managers/PopUpManager.h"

const String Alert::FIRST_BUTTON = "firstButton";
const String Alert::SECOND_BUTTON = "secondButton";
const String Alert::CLOSE_BUTTON = "closeButton";

Alert::Alert() = default;

Dynamic Alert::get_hostComponentKey() { return Dynamic(Alert::staticClass()); }

String Alert::set_contentText(const String& value) {
    if (value == _contentText) return value;
    _contentText = value;
    if (contentDisplay) contentDisplay->set_text(value);
    return value;
}

String Alert::set_firstButtonLabel(const String& value) {
    if (value == _firstButtonLabel) return value;
    _firstButtonLabel = value;
    if (firstButton) firstButton->set_label(value);
    return value;
}

String Alert::set_secondButtonLabel(const String& value) {
    if (value == _secondButtonLabel) return value;
    _secondButtonLabel = value;
    if (secondButton) {
        secondButton->set_label(value);
        // An empty label means there is no second button: it is hidden and also taken out of the
        // layout, so it holds no space. partAdded applies the same rule, and the two must agree.
        bool shown = !value.empty();
        secondButton->set_visible(shown);
        secondButton->set_includeInLayout(shown);
    }
    return value;
}

String Alert::set_icon(const String& value) {
    if (value != _icon) _icon = value;
    return value;
}

// ---- Closing ----

void Alert::onClose(Event* event) {
    // Removing the pop-up may drop the last reference to this box, yet closeHandler and the
    // buttons are still read afterwards.
    KeepAlive self(this);
    PopUpManager::removePopUp(this);
    if (!closeHandler) return;
    auto close = make<CloseEvent>(CloseEvent::CLOSE);
    // currentTarget is the object whose listener is running, so a click on something inside a
    // button still yields the button. With a null event the box closes all the same, and detail
    // stays as the CloseEvent constructor left it.
    Object* clicked = event ? event->currentTarget.get() : nullptr;
    if (clicked && clicked == static_cast<Object*>(firstButton.get()))
        close->detail = Dynamic(FIRST_BUTTON);
    else if (clicked && clicked == static_cast<Object*>(secondButton.get()))
        close->detail = Dynamic(SECOND_BUTTON);
    // The local reference keeps the function alive even if the handler replaces closeHandler while
    // it runs.
    Ref<Function> handler = closeHandler;
    handler->call({Dynamic(close)});
}

void Alert::closeButton_clickHandler(Event* event) {
    KeepAlive self(this);
    TitleWindow::closeButton_clickHandler(event);
    PopUpManager::removePopUp(this);
    auto close = make<CloseEvent>(CloseEvent::CLOSE, false, false, Dynamic(CLOSE_BUTTON));
    if (Ref<Function> handler = closeHandler) handler->call({Dynamic(close)});
}

// ---- Parts ----

void Alert::partAdded(const String& partName, const Dynamic& instance) {
    // Parts are recognised by identity with the fields and not by partName, so a field must be set
    // before this is called for its part.
    TitleWindow::partAdded(partName, instance);
    Object* part = instance.asObject();
    if (!part) return;
    if (contentDisplay && part == contentDisplay.object()) {
        contentDisplay->set_text(_contentText);
    } else if (firstButton && part == static_cast<Object*>(firstButton.get())) {
        firstButton->set_label(_firstButtonLabel);
        firstButton->addEventListener(MouseEvent::CLICK, bindMethod(this, &Alert::onClose));
    } else if (secondButton && part == static_cast<Object*>(secondButton.get())) {
        secondButton->set_label(_secondButtonLabel);
        bool shown = !_secondButtonLabel.empty();
        secondButton->set_visible(shown);
        secondButton->set_includeInLayout(shown);
        secondButton->addEventListener(MouseEvent::CLICK, bindMethod(this, &Alert::onClose));
    } else if (dontShowAgainCheckBox && part == static_cast<Object*>(dontShowAgainCheckBox.get())) {
        // "false" hides the box like an empty text, yet still labels it.
        bool shown = Utils::parseBool(Dynamic(_dontShowAgainText));
        dontShowAgainCheckBox->set_includeInLayout(shown);
        dontShowAgainCheckBox->set_visible(shown);
        // This text has no setter that updates the box, so it must be in place before the part
        // arrives; show stores it ahead of addPopUp. With an empty text no listener is added and
        // dontShowAgain keeps its value.
        if (!_dontShowAgainText.empty()) {
            dontShowAgainCheckBox->set_label(_dontShowAgainText);
            dontShowAgainCheckBox->addEventListener(Event::CHANGE, bindMethod(this, &Alert::onDontShowAgainChanged));
        }
    }
}

void Alert::onDontShowAgainChanged(Event*) {
    // Copied into the box so that the close handler can still ask for the answer once the skin
    // part is gone.
    if (dontShowAgainCheckBox) _dontShowAgain = dontShowAgainCheckBox->get_selected();
}

void Alert::partRemoved(const String& partName, const Dynamic& instance) {
    TitleWindow::partRemoved(partName, instance);
    Object* part = instance.asObject();
    if (!part) return;
    // The fields must still hold the buttons at this point. The bound method has to name the same
    // object and method as in partAdded for the listener to be found.
    if ((firstButton && part == static_cast<Object*>(firstButton.get())) ||
        (secondButton && part == static_cast<Object*>(secondButton.get())))
        instance.as<Button>()->removeEventListener(MouseEvent::CLICK, bindMethod(this, &Alert::onClose));
}

// ---- show ----

Ref<Alert> Alert::show(const std::optional<String>& message, const std::optional<String>& title,
                       const Ref<Function>& closeHandler, const std::optional<String>& firstButtonLabel,
                       const std::optional<String>& secondButtonLabel, bool modal, bool centered, double maxHeight,
                       const std::optional<String>& dontShowAgainText, const std::optional<String>& icon,
                       bool isDelete) {
    // Throws when the application configured no Alert rule.
    Dynamic registered = Injector::getInstance(Dynamic(Alert::staticClass()));
    // The registered object serves only to name the class, so an application can have its own
    // subclass built. Anything that is not an Alert leaves the plain class in use.
    ClassInfo* cls = Alert::staticClass();
    if (auto* prototype = registered.as<Alert>()) cls = prototype->getClass();
    // The registered object itself is never shown: every call builds a new box.
    Ref<Object> made = cls->create({});
    // If create gave nothing or some other type, a plain Alert takes its place, so the caller gets
    // a box either way.
    Ref<Alert> alert(dynamic_cast<Alert*>(made.get()));
    if (!alert) alert = make<Alert>();
    alert->_isDelete = isDelete;
    if (maxHeight != 0) alert->set_maxHeight(maxHeight);
    alert->set_contentText(message.value_or(""));
    alert->set_title(title.value_or(""));
    // An empty string passed in is kept, giving a first button without text; just an absent value
    // takes the default.
    alert->set_firstButtonLabel(firstButtonLabel.value_or("确定"));
    alert->set_secondButtonLabel(secondButtonLabel.value_or(""));
    alert->_dontShowAgainText = dontShowAgainText.value_or("");
    alert->closeHandler = closeHandler;
    alert->set_icon(icon.value_or(""));
    // Comes last, after the fields that partAdded reads have been filled.
    PopUpManager::addPopUp(alert.get(), modal, centered);
    return alert;
}

namespace {
// A missing or null argument takes its default, as show's table says.
std::optional<String> textArg(const DynArgs& a, size_t i) {
    if (i >= a.size() || a[i].isNull()) return std::nullopt;
    return a[i].toString();
}
// The fallback differs by argument: modal and centered default to true, isDelete to false.
bool boolArg(const DynArgs& a, size_t i, bool fallback) {
    return i >= a.size() || a[i].isNull() ? fallback : Utils::parseBool(a[i]);
}
}  // namespace

RT_REGISTER_CLASS(Alert, "org.zavevuzo.kivUI.components.Alert", TitleWindow) {
    // These names match the fields that partAdded compares against.
    SkinPartUtil::declareSkinParts(b.info(), {"contentDisplay", "firstButton", "secondButton", "dontShowAgainCheckBox"});
    RT_FIELD(_dontShowAgainText);
    RT_PROP_FIELD_READONLY(dontShowAgain);
    RT_FIELD(_icon);
    RT_FIELD(_isLargerFirstButton);
    RT_FIELD(_isLargerSecondButton);
    RT_FIELD(_isDelete);
    RT_GETTER(hostComponentKey);
    RT_PROP(firstButtonLabel);
    RT_PROP(secondButtonLabel);
    RT_PROP(contentText);
    RT_FIELD(closeHandler);
    RT_METHOD(onClose);
    RT_METHOD(closeButton_clickHandler);
    RT_FIELD(contentDisplay);
    RT_FIELD(firstButton);
    RT_FIELD(secondButton);
    RT_FIELD(dontShowAgainCheckBox);
    RT_METHOD(partAdded);
    RT_METHOD(onDontShowAgainChanged);
    RT_METHOD(partRemoved);
    RT_ACCESSORS(icon);
    RT_ACCESSORS(isLargerFirstButton);
    RT_ACCESSORS(isLargerSecondButton);
    RT_ACCESSORS(isDelete);
    b.staticConst("FIRST_BUTTON", &Alert::FIRST_BUTTON);
    b.staticConst("SECOND_BUTTON", &Alert::SECOND_BUTTON);
    b.staticConst("CLOSE_BUTTON", &Alert::CLOSE_BUTTON);
    // The positions follow show's parameter list: 2 is the handler, 5 and 6 the modal and centered
    // flags, 7 the maximum height, 10 the delete flag. A parameter inserted there shifts the
    // numbers here. A missing or null height becomes 0, which leaves the component's own.
    b.staticMethodRaw("show", [](const DynArgs& a) {
        Ref<Function> handler = a.size() > 2 ? a[2].asRef<Function>() : nullptr;
        double maxHeight = a.size() > 7 && !a[7].isNull() ? a[7].toNumber() : 0;
        return Dynamic(Alert::show(textArg(a, 0), textArg(a, 1), handler, textArg(a, 3), textArg(a, 4),
                                   boolArg(a, 5, true), boolArg(a, 6, true), maxHeight, textArg(a, 8),
                                   textArg(a, 9), boolArg(a, 10, false)));
    });
}

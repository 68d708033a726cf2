/*
 * Turns button presses into value steps. partAdded ties each button to its handler, both handlers
 * end in stepFromButton, and that calls the virtual changeValueByStep and compares the value
 * before and after to decide on a "change" event.
 */
#include "ui/components/Spinner.h"
#include <cmath>
#include "runtime/Bind.h"
#include "runtime/ClassBuilder.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/events/UIEvent.h"

Dynamic Spinner::get_hostComponentKey() { return Dynamic(Spinner::staticClass()); }

void Spinner::partAdded(const String& partName, const Dynamic& instance) {
    Range::partAdded(partName, instance);
    Object* o = instance.asObject();
    // Either button field may still be null, and a null instance would match it and be
    // dereferenced below.
    if (!o) return;
    if (o == incrementButton.get()) {
        incrementButton->addEventListener(UIEvent::BUTTON_DOWN,
                                          bindMethod(this, &Spinner::incrementButton_buttonDownHandler));
        // With autoRepeat a held button keeps stepping, and each step that alters the value sends
        // its own "change".
        incrementButton->set_autoRepeat(true);
    } else if (o == decrementButton.get()) {
        decrementButton->addEventListener(UIEvent::BUTTON_DOWN,
                                          bindMethod(this, &Spinner::decrementButton_buttonDownHandler));
        decrementButton->set_autoRepeat(true);
    }
}

void Spinner::partRemoved(const String& partName, const Dynamic& instance) {
    Range::partRemoved(partName, instance);
    // Removal works with a freshly bound function because binding the same object and method again
    // gives an equal listener.
    auto* button = instance.as<Button>();
    if (!button) return;
    if (button == incrementButton.get())
        button->removeEventListener(UIEvent::BUTTON_DOWN, bindMethod(this, &Spinner::incrementButton_buttonDownHandler));
    else if (button == decrementButton.get())
        button->removeEventListener(UIEvent::BUTTON_DOWN, bindMethod(this, &Spinner::decrementButton_buttonDownHandler));
}

void Spinner::changeValueByStep(bool increase) {
    if (_allowValueWrap) {
        // The comparison is exact: in a range of 0 to 10, stepping up from 10 wraps to 0, while
        // 9.5 takes the ordinary step in Range.
        if (increase && get_value() == get_maximum()) {
            set_value(get_minimum());
            return;
        }
        if (!increase && get_value() == get_minimum()) {
            set_value(get_maximum());
            return;
        }
    }
    Range::changeValueByStep(increase);
}

void Spinner::stepFromButton(bool increase) {
    double before = get_value();
    changeValueByStep(increase);
    double after = get_value();
    // NaN on either side counts as a change.
    if (!(after == before)) dispatchEvent(make<Event>(Event::CHANGE));
}

void Spinner::incrementButton_buttonDownHandler(Event*) { stepFromButton(true); }

void Spinner::decrementButton_buttonDownHandler(Event*) { stepFromButton(false); }

RT_REGISTER_CLASS(Spinner, "org.zavevuzo.kivUI.components.Spinner", Range) {
    SkinPartUtil::declareSkinParts(b.info(), {"decrementButton", "incrementButton"});
    RT_FIELD(decrementButton);
    RT_FIELD(incrementButton);
    RT_PROP(allowValueWrap);
    // Overrides, in slot order.
    RT_METHOD(get_hostComponentKey);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    // The default of true makes a reflected call without an argument step upwards, as in C++.
    RT_METHOD(changeValueByStep, {Dynamic(true)});
    RT_METHOD(incrementButton_buttonDownHandler);
    RT_METHOD(decrementButton_buttonDownHandler);
}

/*
 * Forwards a skin's state requests to its helper and decides when a requested change is committed.
 * Both commit paths run the helper first and the commitCurrentState hook second, so a subclass
 * reacts after the helper has done its own commit.
 */
#include "ui/components/supportClasses/Skin.h"
#include "runtime/ClassBuilder.h"

// The state accessors use the helper without a null check, so it has to exist before the first of
// them is called.
Skin::Skin() { stateClientHelper = make<StateClientHelper>(this); }

UIComponent* Skin::set_hostComponent(UIComponent* value) {
    _hostComponent.reset(value);
    return value;
}

Ref<Array> Skin::set_states(const Ref<Array>& value) {
    stateClientHelper->set_states(value);
    return value;
}

String Skin::set_currentState(const String& value) {
    stateClientHelper->set_currentState(value);
    if (!stateClientHelper->get_currentStateChanged()) return value;
    if (get_initialized() || get_parent()) {
        stateClientHelper->commitCurrentState();
        commitCurrentState();
    } else {
        // The change stays pending in the helper until commitProperties finds it.
        invalidateProperties();
    }
    return value;
}

void Skin::createChildren() {
    Group::createChildren();
    stateClientHelper->initializeStates();
}

void Skin::commitProperties() {
    Group::commitProperties();
    if (stateClientHelper->get_currentStateChanged()) {
        stateClientHelper->commitCurrentState();
        commitCurrentState();
    }
}

RT_REGISTER_CLASS(Skin, "org.zavevuzo.kivUI.components.supportClasses.Skin", Group) {
    b.implements(ISkin::staticClass());
    b.implements(IStateClient::staticClass());
    RT_PROP_ONLY(_hostComponent);
    RT_ACCESSORS(hostComponent);
    RT_METHOD(createChildren);
    RT_METHOD(commitProperties);
    RT_FIELD(stateClientHelper);
    RT_ACCESSORS(states);
    RT_ACCESSORS(currentState);
    RT_METHOD(hasState);
    RT_METHOD(commitCurrentState);
}

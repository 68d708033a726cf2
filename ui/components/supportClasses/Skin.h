#pragma once
// The display-object base of skins: a group that knows its host component and runs a
// view-state machine. A state change commits at once when the skin is initialised or on
// the display list, else in its next properties pass; subclasses react in
// commitCurrentState.
#include "ui/components/Group.h"
#include "ui/core/ISkin.h"
#include "ui/core/IStateClient.h"
#include "ui/core/StateClientHelper.h"

class Skin : public Group, public virtual ISkin, public virtual IStateClient {
    RT_CLASS(Skin)
public:
    Skin();

    Ref<UIComponent> get_hostComponent() override { return _hostComponent.lock(); }
    UIComponent* set_hostComponent(UIComponent* value) override;

    void createChildren() override;
    void commitProperties() override;

    Ref<StateClientHelper> stateClientHelper;
    Ref<Array> get_states() override { return stateClientHelper->get_states(); }
    Ref<Array> set_states(const Ref<Array>& value) override;
    String get_currentState() override { return stateClientHelper->get_currentState(); }
    String set_currentState(const String& value) override;
    bool hasState(const String& stateName) override { return stateClientHelper->hasState(stateName); }
    // Runs after every committed state change.
    virtual void commitCurrentState() {}

    // Reflection of the back link.
    Ref<UIComponent> get__hostComponent() const { return _hostComponent.lock(); }
    void set__hostComponent(UIComponent* value) { _hostComponent.reset(value); }

private:
    // The host owns its skin: a back link.
    WeakRef<UIComponent> _hostComponent;
};

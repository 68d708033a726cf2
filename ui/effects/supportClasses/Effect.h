#pragma once
// Base of the property effects: one animation and a list of targets. play asks the
// subclass for the motion paths of the current targets; every update of the animation
// goes to animationUpdateHandler, which writes the values into the targets. The
// animation's start, repeat, stop and end callbacks come out as EffectEvents on the
// effect itself.
#include "kit/events/EventDispatcher.h"
#include "ui/core/IEffect.h"
#include "ui/effects/animation/Animation.h"

struct MemberInfo;

class Effect : public EventDispatcher, public IEffect {
    RT_CLASS(Effect)
public:
    explicit Effect(const Dynamic& target = Dynamic());

    // ---- Targets ----
    // The first target, or null.
    Dynamic get_target() override;
    // Empties the list in place, then adds the value unless it is null.
    Dynamic set_target(const Dynamic& value) override;
    // The list itself, not a copy.
    Ref<Array> get_targets() override { return _targets; }
    // Removes the nulls from the given array in place and shares it.
    Ref<Array> set_targets(const Ref<Array>& value) override;

    // Made by the constructor, never replaced.
    Ref<Animation> animator;

    // ---- Animation callbacks ----
    virtual void animationUpdateHandler(Animation* animation) {}
    void animationStartHandler(Animation* animation);
    void animationEndHandler(Animation* animation);
    void animationRepeatHandler(Animation* animation);
    void animationStopHandler(Animation* animation);

    // ---- Settings, kept in the animation ----
    Ref<Object> get_easer() { return animator->get_easer(); }
    Ref<Object> set_easer(const Ref<Object>& value) { return animator->set_easer(value); }
    bool get_isPlaying() override { return animator->get_isPlaying(); }
    bool get_started() override { return animator->get_started(); }
    double get_duration() override { return animator->get_duration(); }
    double set_duration(double value) override { return animator->set_duration(value); }
    double get_startDelay() { return animator->get_startDelay(); }
    double set_startDelay(double value) { return animator->set_startDelay(value); }
    String get_repeatBehavior() { return animator->get_repeatBehavior(); }
    String set_repeatBehavior(const String& value) { return animator->set_repeatBehavior(value); }
    int get_repeatCount() { return animator->get_repeatCount(); }
    int set_repeatCount(int value) { return animator->set_repeatCount(value); }
    double get_repeatDelay() { return animator->get_repeatDelay(); }
    double set_repeatDelay(double value) { return animator->set_repeatDelay(value); }

    // ---- Control ----
    void play(const Ref<Array>& targets = nullptr) override;
    // The motion paths of the current targets and parameters; empty in the base.
    virtual Ref<VectorObject> createMotionPath();
    bool get_isReverse() override { return animator->get_isReverse(); }
    void reverse() override;
    void end() override;
    // Stops where it is: "effectStop", then "effectEnd".
    void stop() override;
    bool get_isPaused() override { return animator->get_isPaused(); }
    void pause() override;
    void resume() override;
    // Stops ("effectStop" only) and starts a new empty target list.
    void reset() override;

protected:
    void dispatchEffectEvent(const String& type);

    // ---- Helpers of the property effects ----
    // A target's property by name as a Float; a missing or null value counts as 0.
    static double readNumber(const Dynamic& target, const String& name);
    // Writes by name through the support runtime's field access.
    static void writeValue(const Dynamic& target, const String& name, const Dynamic& value);
    static String pathName(const char* name, size_t index);

    // One property that the updates write into every target ("x", "alpha"): the names of
    // its values in currentValue per target index, and the setter it has in the display
    // class written to last, so that a tick neither builds names nor looks members up.
    class Channel {
    public:
        explicit Channel(const char* property) : _property(property) {}
        // The value of the motion path named property + index in the animation's
        // currentValue, as a Float.
        double current(const Animation& animation, size_t index);
        // As writeValue.
        void write(const Dynamic& target, const Dynamic& value);

    private:
        const String _property;
        std::vector<String> _names;
        ClassInfo* _class = nullptr;
        const MemberInfo* _setter = nullptr;  // null: through writeValue
    };
    // Start and end of one property from its From, To and By fields (NaN: not given);
    // current is the target's value, read only when needed.
    struct FromTo {
        bool readFrom, readTo;
        double start, to, by;
        FromTo(double from, double to, double by);
        void ends(const Dynamic& target, const String& name, double& outFrom, double& outTo) const;
    };
    static void addPath(VectorObject* paths, const String& name, double from, double to);

private:
    Ref<Array> _targets;
};

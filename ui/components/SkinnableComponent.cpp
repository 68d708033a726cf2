/*
 * Swaps the skin of a control and keeps the two in step. onGetSkin takes the old skin out through
 * detachSkin and brings the new one in through attachSkin, which copies the skin's parts by
 * reflection into the control's fields of the same names. A swap or a change of the enabled flag
 * marks the skin state dirty, and commitProperties later hands the state to the skin or falls back
 * on a shared grey filter. The mouse flags a caller asked for are kept apart from those in force,
 * so disabling a control does not lose them.
 */
#include "ui/components/SkinnableComponent.h"
#include <cmath>
#include "kit/filters/ColorMatrixFilter.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "compat/avatar/ObjectOperation.h"
#include "ui/components/supportClasses/SkinBasicLayout.h"
#include "ui/core/ISkin.h"
#include "ui/core/IStateClient.h"
#include "ui/core/Injector.h"
#include "ui/core/SkinPartUtil.h"
#include "ui/core/StaticReset.h"
#include "ui/core/Theme.h"
#include "ui/events/SkinPartEvent.h"

Ref<Theme> SkinnableComponent::defaultTheme;
Ref<Array> SkinnableComponent::_ajc_grayFilters;
// Both statics can go back to null without harm: createChildren looks the theme up again and
// get_grayFilters builds the filter again.
UI_STATIC_RESET(SkinnableComponent::defaultTheme, SkinnableComponent::_ajc_grayFilters);

namespace {
ISkin* asSkin(const Dynamic& value) { return value.as<ISkin>(); }
}  // namespace

SkinnableComponent::SkinnableComponent() { set_mouseChildren(true); }

Dynamic SkinnableComponent::get_hostComponentKey() { return Dynamic(SkinnableComponent::staticClass()); }

// ---- Skin ----

void SkinnableComponent::createChildren() {
    if (!defaultTheme) {
        try {
            defaultTheme = Injector::getInstance(Dynamic(Theme::staticClass())).asRef<Theme>();
        } catch (const DynamicException&) {
            // No theme rule: controls stay without default skins; the next one asks again.
        }
    }
    // A name already set on the control wins over the theme's. The flag is cleared after the
    // setter has run, so a name from the theme does not count as one set explicitly.
    if (defaultTheme && get_skinName().isNull()) {
        set_skinName(defaultTheme->getSkinName(get_hostComponentKey()));
        skinNameExplicitlySet = false;
    }
    // With no name from either source the control still goes through a swap, to a null skin: that
    // is how attachSkin comes to create the control's own parts and turn skin layout on.
    if (get_skinName().isNull()) onGetSkin(Dynamic(), Dynamic());
    UIAsset::createChildren();
}

void SkinnableComponent::onGetSkin(const Dynamic& skin, const Dynamic&) {
    // Part handlers and event listeners run during the swap and could drop the last reference to
    // this control.
    KeepAlive self(this);
    Dynamic oldObject = _skinObject;  // alive until the swap is done
    // Has to come before the new skin is attached: it empties the part fields, and findSkinParts
    // passes over a field that is not null, so the old parts would otherwise stay in place.
    detachSkin(oldObject);
    if (_skin && _skin->get_parent() == this) UIComponent::removeChild(_skin.get());
    _skinObject = skin;
    _skin = skin.asRef<DisplayObject>();
    // Index 0 puts the skin behind the control's other children. The qualified call goes straight
    // to UIComponent, past any override in a subclass.
    if (_skin) UIComponent::addChildAt(_skin.get(), 0);
    attachSkin(_skinObject);
    aspectRatio = NAN;
    invalidateSkinState();
    invalidateSize();
    invalidateDisplayList();
}

// An ISkin learns its host first, then gives up its parts. With any other skin, or none, the
// control makes its own parts, once until the next detachSkin clears the flag.
void SkinnableComponent::attachSkin(const Dynamic& skin) {
    ISkin* s = asSkin(skin);
    if (s) {
        s->set_hostComponent(this);
        findSkinParts();
    } else if (!hasCreatedSkinParts) {
        createSkinParts();
        hasCreatedSkinParts = true;
    }
    // Skin layout is off only for a skin that is both an ISkin and a display object. A plain
    // display object, an ISkin that cannot be displayed and a null skin all leave it on.
    set_skinLayoutEnabled(!(s && skin.as<DisplayObject>()));
}

// Goes through the part names declared for the control's class. For each it looks at the skin's
// own field first, then at the skin's dynamicProperties, and leaves the control's field null when
// neither has the part.
void SkinnableComponent::findSkinParts() {
    Dynamic skin = _skinObject;
    if (!asSkin(skin)) return;
    Ref<VectorObject> names = SkinPartUtil::getSkinParts(this);
    Dynamic extra;
    if (ObjectOperation::hasField(skin, Dynamic("dynamicProperties")))
        extra = ObjectOperation::getFieldByBracketInDynamic(skin, Dynamic("dynamicProperties"));
    if (!names) return;
    Dynamic self(this);
    for (const Dynamic& name : Ref<VectorObject>(names)->items) {
        try {
            if (!ObjectOperation::hasField(self, name) || !ObjectOperation::getFieldByBracketInDynamic(self, name).isNull())
                continue;
            Dynamic part;
            if (ObjectOperation::hasField(skin, name)) part = ObjectOperation::getFieldByBracketInDynamic(skin, name);
            if (part.isNull() && !extra.isNull() && ObjectOperation::hasField(extra, name))
                part = ObjectOperation::getFieldByBracketInDynamic(extra, name);
            if (part.isNull()) continue;
            // The field is filled before partAdded is called, because overrides compare the
            // instance with their field to tell which part has come.
            ObjectOperation::setFieldByBracketInDynamic(self, name, part);
            partAdded(name.toString(), part);
        } catch (const DynamicException&) {
            // A part the field rejects, or a throwing partAdded: that part is skipped.
        }
    }
}

// Undoes attachSkin for either kind of skin. Parts the control made itself go first; the rest
// concerns an ISkin alone.
void SkinnableComponent::detachSkin(const Dynamic& skin) {
    if (hasCreatedSkinParts) {
        removeSkinParts();
        hasCreatedSkinParts = false;
    }
    ISkin* s = asSkin(skin);
    if (!s) return;
    Dynamic self(this);
    if (Ref<VectorObject> names = SkinPartUtil::getSkinParts(this)) {
        for (const Dynamic& name : Ref<VectorObject>(names)->items) {
            if (!ObjectOperation::hasField(self, name)) continue;
            Dynamic part = ObjectOperation::getFieldByBracketInDynamic(self, name);
            // The reverse of findSkinParts: partRemoved runs while the field still holds the part,
            // so an override can recognise it, and only then is the field cleared.
            if (!part.isNull()) partRemoved(name.toString(), part);
            ObjectOperation::setFieldByBracketInDynamic(self, name, Dynamic());
        }
    }
    // Comes last, so the skin still knows its host while the parts are being removed.
    s->set_hostComponent(nullptr);
}

void SkinnableComponent::partAdded(const String& partName, const Dynamic& instance) {
    dispatchEvent(make<SkinPartEvent>(SkinPartEvent::PART_ADDED, false, false, partName, instance.asRef<Object>()));
}

void SkinnableComponent::partRemoved(const String& partName, const Dynamic& instance) {
    dispatchEvent(make<SkinPartEvent>(SkinPartEvent::PART_REMOVED, false, false, partName, instance.asRef<Object>()));
}

// ---- Skin state ----

String SkinnableComponent::getCurrentSkinState() { return get_enabled() ? "normal" : "disabled"; }

void SkinnableComponent::invalidateSkinState() {
    if (stateIsDirty) return;
    stateIsDirty = true;
    invalidateProperties();
}

void SkinnableComponent::commitProperties() {
    UIAsset::commitProperties();
    if (!stateIsDirty) return;
    // Cleared before the validation, so a request made by a listener during it is kept for a
    // further pass instead of being lost.
    stateIsDirty = false;
    validateSkinState();
}

void SkinnableComponent::validateSkinState() {
    String state = getCurrentSkinState();
    bool hasState = false;
    if (auto* client = _skinObject.as<IStateClient>()) {
        // The state is set even when the skin does not know it; hasState only decides about the
        // grey filter below. A skin that is no IStateClient counts as not having the state.
        client->set_currentState(state);
        hasState = client->hasState(state);
    }
    if (hasEventListener("stateChanged")) dispatchEvent(make<Event>("stateChanged"));
    if (get_enabled()) {
        if (grayFilterIsSet) {
            set_filters(oldFilters.get());
            oldFilters = nullptr;
            grayFilterIsSet = false;
        }
        return;
    }
    // The second test keeps a repeated validation of a disabled control from saving the grey
    // filters as the control's own, which would leave it grey after enabling.
    if (!hasState && !grayFilterIsSet) {
        oldFilters = get_filters();
        set_filters(get_grayFilters().get());
        grayFilterIsSet = true;
    }
}

Ref<Array> SkinnableComponent::get_grayFilters() {
    if (!_ajc_grayFilters) {
        // Rows give red, green, blue and alpha; columns weigh the source channels, then an offset.
        // The three colour rows are equal, hence grey, and their weights add up to 1, so white
        // stays white. Pure red of 255 becomes 0.3086 * 255, about 79, in each colour channel.
        static const double kLuminance[25] = {
            0.3086, 0.6094, 0.082, 0, 0,  //
            0.3086, 0.6094, 0.082, 0, 0,  //
            0.3086, 0.6094, 0.082, 0, 0,  //
            0,      0,      0,     1, 0,  //
            0,      0,      0,     0, 1,
        };
        auto matrix = make<Array>();
        for (double v : kLuminance) matrix->push(Dynamic(v));
        _ajc_grayFilters = make<Array>();
        _ajc_grayFilters->push(Dynamic(make<ColorMatrixFilter>(matrix.get())));
    }
    return _ajc_grayFilters;
}

// Replaces the filters for every control that turns grey from now on; those already grey are not
// touched here. Null brings the built-in filter back at the next get_grayFilters.
Ref<Array> SkinnableComponent::set_grayFilters(const Ref<Array>& value) {
    _ajc_grayFilters = value;
    return value;
}

// ---- Enabled and mouse flags ----

bool SkinnableComponent::set_enabled(bool value) {
    if (value == get_enabled()) return value;
    // The base takes the value first, since applyMouseFlags reads it back through get_enabled.
    UIAsset::set_enabled(value);
    if (_autoMouseEnabled) applyMouseFlags();
    invalidateSkinState();
    return value;
}

// Calls the base setters directly, as the overrides below would overwrite the remembered flags.
// With explicitMouseChildren false, disabling and enabling again still ends at false.
void SkinnableComponent::applyMouseFlags() {
    bool on = get_enabled();
    DisplayObjectContainer::set_mouseChildren(on && explicitMouseChildren);
    InteractiveObject::set_mouseEnabled(on && explicitMouseEnabled);
}

void SkinnableComponent::set_mouseEnabled(bool value) {
    if (get_enabled()) InteractiveObject::set_mouseEnabled(value);
    explicitMouseEnabled = value;
}

void SkinnableComponent::set_mouseChildren(bool value) {
    if (get_enabled()) DisplayObjectContainer::set_mouseChildren(value);
    explicitMouseChildren = value;
}

bool SkinnableComponent::set_autoMouseEnabled(bool value) {
    if (value == _autoMouseEnabled) return value;
    _autoMouseEnabled = value;
    if (value) {
        applyMouseFlags();
    } else {
        // Without the automatism the remembered flags apply as they are, so even a disabled
        // control can receive the mouse.
        DisplayObjectContainer::set_mouseChildren(explicitMouseChildren);
        InteractiveObject::set_mouseEnabled(explicitMouseEnabled);
    }
    return value;
}

// ---- Layout ----

bool SkinnableComponent::set_skinLayoutEnabled(bool value) {
    // The layout object itself is the on/off flag, so asking for the current setting neither
    // replaces it nor invalidates anything.
    if (value == bool(layout_)) return value;
    if (value) {
        layout_ = make<SkinBasicLayout>();
        layout_->set_target(this);
    } else {
        layout_->set_target(nullptr);
        layout_ = nullptr;
    }
    invalidateSize();
    invalidateDisplayList();
    return value;
}

void SkinnableComponent::childXYChanged() {
    if (!layout_) return;
    invalidateSize();
    invalidateDisplayList();
}

void SkinnableComponent::measure() {
    UIAsset::measure();
    if (layout_) layout_->measure();
    // Only for a skin that is set but is no display object: its size has to be read by reflection.
    if (!_skin && !_skinObject.isNull()) measureSkinObject();
}

// Starts from the size measured so far and replaces a dimension only when the skin gives a number
// for it, rounded up to a whole one.
void SkinnableComponent::measureSkinObject() {
    const Dynamic& skin = _skinObject;
    // A limit counts only when the skin has it and it is set.
    auto limit = [&](const char* name, Dynamic& out) {
        if (!ObjectOperation::hasField(skin, Dynamic(name))) return false;
        out = ObjectOperation::getFieldByBracketInDynamic(skin, Dynamic(name));
        return !out.isNull();
    };
    try {
        double w = get_measuredWidth(), h = get_measuredHeight();
        double sw = ObjectOperation::getFieldByBracketInDynamic(skin, Dynamic("width")).toNumber();
        if (!std::isnan(sw)) w = std::ceil(sw);
        double sh = ObjectOperation::getFieldByBracketInDynamic(skin, Dynamic("height")).toNumber();
        if (!std::isnan(sh)) h = std::ceil(sh);
        Dynamic v;
        // The maximum is applied after the minimum and wins when they conflict: a width of 20.2
        // becomes 21, minWidth 30 lifts it to 30, and maxWidth 25 brings it down to 25.
        if (limit("minWidth", v) && v.toNumber() > w) w = v.toNumber();
        if (limit("maxWidth", v) && w > v.toNumber()) w = v.toNumber();
        if (limit("minHeight", v) && v.toNumber() > h) h = v.toNumber();
        if (limit("maxHeight", v) && h > v.toNumber()) h = v.toNumber();
        // Both values are stored only after every read has worked, so a throwing property cannot
        // leave a new width beside an old height.
        set_measuredWidth(w);
        set_measuredHeight(h);
    } catch (const DynamicException&) {
        // Unreadable size properties: the measured size stays as it was.
    }
}

void SkinnableComponent::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIAsset::updateDisplayList(unscaledWidth, unscaledHeight);
    if (layout_) layout_->updateDisplayList(unscaledWidth, unscaledHeight);
}

RT_REGISTER_CLASS(SkinnableComponent, "org.zavevuzo.kivUI.components.SkinnableComponent", UIAsset) {
    RT_FIELD(_skinObject);
    RT_GETTER(skinObject);
    RT_FIELD(hasCreatedSkinParts);
    RT_FIELD(stateIsDirty);
    RT_FIELD(oldFilters);
    RT_FIELD(grayFilterIsSet);
    RT_PROP(autoMouseEnabled);
    RT_FIELD(explicitMouseChildren);
    RT_FIELD(explicitMouseEnabled);
    RT_FIELD(layout_);
    RT_GETTER(hostComponentKey);
    RT_METHOD(set_skinLayoutEnabled);  // write-only
    RT_METHOD(createChildren);
    RT_METHOD(onGetSkin);
    RT_METHOD(attachSkin);
    RT_METHOD(detachSkin);
    RT_METHOD(findSkinParts);
    RT_METHOD(createSkinParts);
    RT_METHOD(removeSkinParts);
    RT_METHOD(partAdded);
    RT_METHOD(partRemoved);
    RT_METHOD(getCurrentSkinState);
    RT_METHOD(invalidateSkinState);
    RT_METHOD(validateSkinState);
    RT_METHOD(commitProperties);
    RT_METHOD(set_enabled);
    RT_METHOD(set_mouseEnabled);
    RT_METHOD(set_mouseChildren);
    RT_METHOD(childXYChanged);
    RT_METHOD(measure);
    RT_METHOD(updateDisplayList);
    // The raw field can read null before first use, while the grayFilters property goes through
    // the getter and builds the filter.
    b.staticField("defaultTheme", &SkinnableComponent::defaultTheme);
    b.staticField("_ajc_grayFilters", &SkinnableComponent::_ajc_grayFilters);
    b.staticMethod("get_grayFilters", &SkinnableComponent::get_grayFilters);
    b.staticMethod("set_grayFilters", &SkinnableComponent::set_grayFilters);
    b.staticProperty("grayFilters", &SkinnableComponent::get_grayFilters, &SkinnableComponent::set_grayFilters);
}

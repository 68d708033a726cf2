#pragma once
// The base of every skinned control: it separates behaviour from looks. The skin comes from
// the skin name or, when none is set, from the theme's default for hostComponentKey. The
// control declares skin parts (SkinPartUtil::declareSkinParts); an attached skin's parts of
// the same names are copied in and announced with partAdded, and cleared with partRemoved
// when it goes. The skin state ("normal"/"disabled" here) reaches the skin in the next
// properties pass; a disabled control whose skin has no such state is drawn grey.
// A skin that is no display object, or none at all, leaves the control's own children to
// SkinBasicLayout.
#include "runtime/Containers.h"
#include "ui/components/UIAsset.h"
#include "ui/components/supportClasses/SkinBasicLayout.h"

class Theme;

class SkinnableComponent : public UIAsset {
    RT_CLASS(SkinnableComponent)
public:
    SkinnableComponent();

    Dynamic get_skinObject() const { return _skinObject; }
    // The theme's key of this control's default skin; concrete controls answer their class.
    virtual Dynamic get_hostComponentKey();

    // ---- Skin ----
    void createChildren() override;
    // Runs even for the same skin again; never validates at once.
    void onGetSkin(const Dynamic& skin, const Dynamic& skinName) override;
    // Subclasses override attachSkin/detachSkin and call the base.
    virtual void attachSkin(const Dynamic& skin);
    virtual void detachSkin(const Dynamic& skin);
    void findSkinParts();
    // Own parts of a control without an ISkin skin; empty here.
    virtual void createSkinParts() {}
    virtual void removeSkinParts() {}
    // "partAdded"/"partRemoved"; overrides attach and detach their listeners and call these.
    virtual void partAdded(const String& partName, const Dynamic& instance);
    virtual void partRemoved(const String& partName, const Dynamic& instance);

    // ---- Skin state ----
    virtual String getCurrentSkinState();
    // One validateSkinState in the next properties pass, however often asked.
    void invalidateSkinState();
    void validateSkinState();
    void commitProperties() override;

    // ---- Enabled and mouse flags ----
    bool set_enabled(bool value) override;
    // Remembered, and applied while the control is enabled.
    void set_mouseEnabled(bool value) override;
    void set_mouseChildren(bool value) override;
    bool get_autoMouseEnabled() const { return _autoMouseEnabled; }
    bool set_autoMouseEnabled(bool value);

    // ---- Layout ----
    bool set_skinLayoutEnabled(bool value);
    void childXYChanged() override;
    void measure() override;
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

    // ---- Statics ----
    // The injector's theme, looked up until one is found.
    static Ref<Theme> defaultTheme;
    // One colour-matrix filter turning every colour into its luminance, alpha kept.
    static Ref<Array> _ajc_grayFilters;
    static Ref<Array> get_grayFilters();
    static Ref<Array> set_grayFilters(const Ref<Array>& value);

protected:
    // The skin as the adapter delivered it, display object or not.
    Dynamic _skinObject;

private:
    bool hasCreatedSkinParts = false;
    bool stateIsDirty = false;
    // The control's own filters while the grey filter replaces them.
    Ref<Array> oldFilters;
    bool grayFilterIsSet = false;
    bool _autoMouseEnabled = true;
    bool explicitMouseChildren = true;
    bool explicitMouseEnabled = true;
    // Present exactly while skin layout is on.
    Ref<SkinBasicLayout> layout_;

    void applyMouseFlags();
    void measureSkinObject();
};

#pragma once
// A push button whose skin shows an icon: the icon is a skin name handed to the skin's
// iconDisplay asset, whichever of the two arrives last. borderAlpha is only kept for the
// skin to read.
#include "ui/components/Button.h"

class IconButton : public Button {
    RT_CLASS(IconButton)
public:
    IconButton() = default;

    Dynamic get_icon() { return _icon; }
    Dynamic set_icon(const Dynamic& value);
    Dynamic get_borderAlpha() { return _borderAlpha; }
    Dynamic set_borderAlpha(const Dynamic& value) { return _borderAlpha = value; }
    // Skin part.
    Ref<UIAsset> iconDisplay;

    Dynamic get_hostComponentKey() override;
    void partAdded(const String& partName, const Dynamic& instance) override;

private:
    // Any value UIAsset takes as a skin name.
    Dynamic _icon;
    Dynamic _borderAlpha = Dynamic(0);
};
